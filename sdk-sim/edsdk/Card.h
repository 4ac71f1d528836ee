// The camera's storage: a memory card of folders and files, and pictures held in the
// camera's memory until the computer fetches them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common.h"

namespace edssim {

struct CardNode {
  std::string name;
  bool folder = false;
  CardNode* parent = nullptr;
  std::vector<std::shared_ptr<CardNode>> children;
  std::vector<uint8_t> data;
  std::vector<uint8_t> thumbnail;  // JPEG; empty when the file has none
  uint32_t attributes = 0;
  uint32_t time = 0;
  uint32_t format = 0;                  // 1 JPEG, 2 RAW, 3 movie, 0 other
  std::optional<uint64_t> spaceOnCard;  // bytes the file takes from the card; unset: its size
  bool inMemory = false;
  bool removed = false;
  Object* handle = nullptr;  // the client's handle, while one is live
};

struct Volume {
  std::string label;
  uint64_t capacity = 0;
  std::shared_ptr<CardNode> root = std::make_shared<CardNode>();
  Object* handle = nullptr;

  uint64_t used() const;
  uint64_t freeBytes() const { return capacity > used() ? capacity - used() : 0; }
  // The last folder below DCIM, made when missing.
  CardNode& pictureFolder();
  void add(CardNode& folder, std::shared_ptr<CardNode> node);
  // Highest number in names like IMG_0042.JPG anywhere on the card.
  int highestFileNumber() const;
};

void removeNode(CardNode& node);

}  // namespace edssim
