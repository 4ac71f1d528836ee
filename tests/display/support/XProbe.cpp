/*
 * Queries the X server over a private xcb connection, each request followed at once by a blocking
 * wait for its reply. The constructor sets connection, root and screen size together or leaves
 * them all at their defaults, in which case the queries give empty or zero results. No error is
 * collected from the replies: a failed request, such as one for a window destroyed meanwhile,
 * arrives as a null reply and also becomes an empty result.
 */
#include "XProbe.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace vxtest {
namespace {

// Replies are malloc'ed by xcb.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
  return {reply, &std::free};
}

}  // namespace

XProbe::XProbe() {
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  // xcb_connect returns an object even on failure, and that object still has to be disconnected to
  // be freed.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  // DISPLAY can name a screen: ":5.1" gives 1, so one step is taken. rem reaches 0 when the server
  // has fewer screens.
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) {
    xcb_disconnect(c);
    return;
  }
  connection_ = c;
  root_ = it.data->root;
  screenSize_ = QSize(it.data->width_in_pixels, it.data->height_in_pixels);
}

XProbe::~XProbe() {
  if (connection_) xcb_disconnect(connection_);
}

QSize XProbe::ScreenSize() const { return screenSize_; }

QList<XProbe::MappedWindow> XProbe::MappedTopLevels() const {
  QList<MappedWindow> mapped;
  if (!connection_) return mapped;
  auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
  if (!tree) return mapped;
  // The protocol lists children from bottom to top, so callers can take the last entry as the
  // topmost window.
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
    if (IsViewable(children[i])) mapped.push_back({children[i], Geometry(children[i])});
  return mapped;
}

bool XProbe::IsViewable(uint32_t window) const {
  if (!connection_) return false;
  auto attributes = Owned(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window), nullptr));
  // Viewable means that the window and its ancestors are all mapped; a mapped window inside an
  // unmapped frame does not count.
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect XProbe::Geometry(uint32_t window) const {
  if (!connection_) return {};
  auto geometry =
      Owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  // The geometry reply places the window relative to its parent, which may be a window manager's
  // frame. Translating its own (0, 0) to the root gives the place on the screen.
  auto onRoot = Owned(xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
  if (!geometry || !onRoot) return {};
  return QRect(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
}

QImage XProbe::Grab(const QRect& area) const {
  if (!connection_ || area.isEmpty()) return {};
  // The server refuses an area that reaches beyond the root window: on a 1024 wide screen, x 1000
  // with width 50 gives a null image.
  auto image = Owned(xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(area.x()),
                    int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
      nullptr));
  // A 24-bit screen is sent as 32 bits a pixel, rows without padding.
  if (!image || image->depth != 24 ||
      xcb_get_image_data_length(image.get()) != area.width() * area.height() * 4)
    return {};
  QImage grabbed(area.size(), QImage::Format_RGB32);
  const uint8_t* data = xcb_get_image_data(image.get());
  // Source rows are exactly width * 4 bytes apart, so at width 600 row 2 starts at byte 4800;
  // scanLine finds the matching row in the QImage.
  for (int y = 0; y < area.height(); ++y)
    std::memcpy(grabbed.scanLine(y), data + size_t(y) * size_t(area.width()) * 4,
                size_t(area.width()) * 4);
  return grabbed;
}

QList<uint32_t> XProbe::Words(uint32_t window, const char* property) const {
  QList<uint32_t> words;
  const uint32_t atom = Atom(property);
  if (!connection_ || !atom) return words;
  auto reply = Owned(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 20),
      nullptr));
  // An absent property is answered with format 0, so it ends here too.
  if (!reply || reply->format != 32) return words;
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, hence the division: 8 bytes are 2 words. The request caps the
  // property at 1 << 20 words.
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  words.reserve(count);
  for (int i = 0; i < count; ++i) words.push_back(values[i]);
  return words;
}

QString XProbe::Text(uint32_t window, const char* property) const {
  const uint32_t atom = Atom(property);
  if (!connection_ || !atom) return {};
  auto reply = Owned(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 16),
      nullptr));
  if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE) return {};
  const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         xcb_get_property_value_length(reply.get()));
  // The STRING type is Latin-1 by convention; other 8-bit types are read as UTF-8.
  return reply->type == XCB_ATOM_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

uint32_t XProbe::TopLevelOf(uint32_t window) const {
  if (!connection_) return 0;
  // Climbs until the parent is the root: for client, frame, root it returns the frame. The root
  // itself has no parent and gives 0.
  for (uint32_t w = window;;) {
    auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), nullptr));
    if (!tree) return 0;
    if (tree->parent == root_) return w;
    if (tree->parent == XCB_WINDOW_NONE) return 0;
    w = tree->parent;
  }
}

uint32_t XProbe::InputFocus() const {
  if (!connection_) return 0;
  auto reply =
      Owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  return reply ? reply->focus : 0;
}

QPoint XProbe::Pointer() const {
  if (!connection_) return {};
  auto reply =
      Owned(xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
  return reply ? QPoint(reply->root_x, reply->root_y) : QPoint();
}

uint32_t XProbe::Atom(const char* name) const {
  if (!connection_) return 0;
  // The 1 means only if it exists, so asking does not create the atom. Words and Text can thus be
  // polled before another client has introduced the name.
  auto reply = Owned(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 1, uint16_t(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : 0;
}

}  // namespace vxtest
