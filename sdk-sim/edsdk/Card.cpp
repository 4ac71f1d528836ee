/*
 * Keeps the card as a tree in which a folder owns its children through shared pointers and a child
 * points back with a plain one. add() and removeNode() keep both directions in step, while used
 * space and file numbers are found by walking the tree at each call.
 */
#include "Card.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace edssim {
namespace {

uint64_t sizeOf(const CardNode& node) {
  // A set spaceOnCard replaces the data size even when it is 0, as for the second file of a
  // fixed-size shot.
  uint64_t total = node.spaceOnCard.value_or(node.data.size());
  for (const auto& c : node.children) total += sizeOf(*c);
  return total;
}

int numberIn(const std::string& name) {
  // The digits before the extension: "IMG_0042.JPG" -> 42.
  const size_t dot = name.rfind('.');
  size_t end = dot == std::string::npos ? name.size() : dot;
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
  // The six-digit limit keeps the value within an int; longer runs count as no number.
  if (begin == end || end - begin > 6) return 0;
  return std::stoi(name.substr(begin, end - begin));
}

}  // namespace

uint64_t Volume::used() const { return sizeOf(*root); }

CardNode& Volume::pictureFolder() {
  auto findFolder = [](CardNode& parent, const std::string& name) -> CardNode* {
    for (auto& c : parent.children)
      if (c->folder && c->name == name) return c.get();
    return nullptr;
  };
  CardNode* dcim = findFolder(*root, "DCIM");
  if (!dcim) {
    auto node = std::make_shared<CardNode>();
    node->name = "DCIM";
    node->folder = true;
    add(*root, node);
    dcim = node.get();
  }
  // Searched from the back, so the folder added last receives new pictures, whatever its name.
  for (auto it = dcim->children.rbegin(); it != dcim->children.rend(); ++it)
    if ((*it)->folder) return **it;
  auto node = std::make_shared<CardNode>();
  node->name = "100CANON";
  node->folder = true;
  add(*dcim, node);
  return *node;
}

void Volume::add(CardNode& folder, std::shared_ptr<CardNode> node) {
  node->parent = &folder;
  folder.children.push_back(std::move(node));
}

int Volume::highestFileNumber() const {
  int best = 0;
  std::function<void(const CardNode&)> walk = [&](const CardNode& n) {
    // Folder names are skipped, so a folder called 101 does not raise the count.
    if (!n.folder) best = std::max(best, numberIn(n.name));
    for (const auto& c : n.children) walk(*c);
  };
  walk(*root);
  return best;
}

void removeNode(CardNode& node) {
  node.removed = true;
  // The root, or a node already taken out, is only marked.
  if (!node.parent) return;
  auto& siblings = node.parent->children;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                [&](const auto& c) { return c.get() == &node; }),
                 siblings.end());
  node.parent = nullptr;
}

}  // namespace edssim
