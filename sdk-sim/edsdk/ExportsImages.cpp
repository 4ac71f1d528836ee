// Exports: image references (RAW development, saving) and live-view images.
#include <algorithm>
#include <cstring>

#include "Call.h"
#include "edscommon/ImageInfo.h"

using namespace edssim;
using namespace eds;

namespace {

// A RAW image has its size in rawImage and a JPEG in picture. Going through these two functions
// spares callers the distinction.
int imageWidth(const ImageObject& img) {
  return img.raw ? img.rawImage.width : img.picture.width();
}
int imageHeight(const ImageObject& img) {
  return img.raw ? img.rawImage.height : img.picture.height();
}

// The picture as 16-bit samples, developed with the image's white balance.
std::vector<uint16_t> samples16(const ImageObject& img) {
  // Develops anew on each call and uses the image's own wb and kelvin, not those in rawImage, so a
  // change to the image's white balance shows in the next result.
  if (img.raw) return develop(img.rawImage, img.wb, img.kelvin);
  std::vector<uint16_t> out(img.picture.bytes().size());
  // Multiplying by 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 becomes 32896 and
  // 255 becomes 65535. A factor of 256 would stop at 65280, short of full white.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<uint16_t>(img.picture.bytes()[i] * 257);
  return out;
}

// The picture with 8 bits a sample: a JPEG's as decoded, a RAW's developed at 16 bits first and
// then reduced. For a RAW each call costs a full development, so keep the result instead of
// calling twice.
Raster picture8(const ImageObject& img) {
  if (!img.raw) return img.picture;
  return to8Bit(samples16(img), img.rawImage.width, img.rawImage.height);
}

// Encodes into memory in the format the type asks for. The quality matters to JPEG alone; a type
// not listed gives kErrInvalidParameter, and a failure in the image library kErrInternal.
EdsError encode(Call& c, const ImageObject& img, uint32_t type, uint32_t quality,
                const std::vector<uint8_t>& icc, std::vector<uint8_t>& out) {
  const ImageLib& lib = c.sim.images;
  switch (type) {
    case kTargetJpeg:
      // Quality 0 stands for "not given" and becomes 90; 1 to 100 are used as they are and 101 is
      // refused.
      if (quality > 100) return kErrInvalidParameter;
      return lib.jpeg(picture8(img), quality ? static_cast<int>(quality) : 90, icc, out)
                 ? kOk
                 : kErrInternal;
    case kTargetTiff8: {
      // Held in a local because the library gets a bare pointer to its bytes, which must stay
      // valid during the call.
      const Raster p = picture8(img);
      return lib.tiff(p.bytes().data(), p.width(), p.height(), 8, icc, out) ? kOk : kErrInternal;
    }
    case kTargetTiff16: {
      const auto s = samples16(img);
      // The samples are a flat vector that doesn't know its size, so width and height come from
      // the image.
      return lib.tiff(s.data(), imageWidth(img), imageHeight(img), 16, icc, out) ? kOk
                                                                                 : kErrInternal;
    }
    default:
      return kErrInvalidParameter;
  }
}

// The camera in session and the evf image a frame goes into.
EdsError liveViewTarget(Call& c, const void* camera, const void* evfImage,
                        std::shared_ptr<SimCamera>& cam, std::shared_ptr<EvfObject>& evf) {
  if (const EdsError r = c.camera(camera, cam, true)) return r;
  evf = c.get<EvfObject>(evfImage);
  return evf ? kOk : kErrInvalidHandle;
}

// An image and the client's stream its picture goes into.
EdsError imageAndStream(Call& c, const void* image, const void* stream,
                        std::shared_ptr<ImageObject>& img, std::shared_ptr<Stream>& out) {
  img = c.get<ImageObject>(image);
  out = c.get<Stream>(stream);
  // Both references are looked up before the test, so a wrong image and a wrong stream give the
  // same error.
  return img && out ? kOk : kErrInvalidHandle;
}

}  // namespace

EDS_EXPORT EdsError EdsCreateImageRef(EdsBaseRef stream, EdsBaseRef* outImage) {
  return guarded("EdsCreateImageRef", [&](Call& c) -> EdsError {
    c.ref(stream);
    if (auto b = c.blocked()) return *b;
    const auto source = c.get<Stream>(stream);
    if (!source) return kErrInvalidHandle;
    if (!outImage) return kErrInvalidPointer;
    std::vector<uint8_t> bytes;
    if (const EdsError r = source->readAll(bytes)) return r;
    // Decoding goes into an unregistered object, so a file that is neither RAW nor JPEG fails
    // without leaving a handle in the table. Only a decoded picture is moved into a registered one
    // below.
    auto img = std::make_shared<ImageObject>();
    // RAW is tried first, and JPEG only when that fails. The white balance starts out as the one
    // in the file and is kept apart from it, which leaves the decoded values untouched when the
    // image's are changed.
    if (decodeRaw(bytes, img->rawImage)) {
      img->raw = true;
      img->wb = img->rawImage.wb;
      img->kelvin = img->rawImage.kelvin;
    } else if (!isJpeg(bytes) || !c.sim.images.decodeJpeg(bytes, img->picture)) {
      return kErrFileFormat;
    }
    auto registered = c.sim.handles.make<ImageObject>();
    registered->raw = img->raw;
    registered->rawImage = std::move(img->rawImage);
    registered->picture = std::move(img->picture);
    registered->wb = img->wb;
    registered->kelvin = img->kelvin;
    registered->source = source;
    *outImage = registered.get();
    c.out = c.sim.handles.label(registered.get()) + (registered->raw ? " raw" : " jpeg");
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetImageInfo(EdsBaseRef image, uint32_t imageSource, EdsImageInfo* outInfo) {
  return guarded("EdsGetImageInfo", [&](Call& c) -> EdsError {
    c.ref(image).dec(imageSource);
    if (auto b = c.blocked()) return *b;
    const auto img = c.get<ImageObject>(image);
    if (!img) return kErrInvalidHandle;
    if (!outInfo) return kErrInvalidPointer;
    // The source is unsigned, so one upper bound covers the whole range.
    if (imageSource > kImageSourcePreview) return kErrInvalidParameter;
    int w = imageWidth(*img), h = imageHeight(*img);
    // The thumbnail alone has a fixed size; the preview reports the size of the full picture. A
    // depth of 16 bits is given only for the full view of a RAW image, and 8 in the other cases.
    if (imageSource == kImageSourceThumbnail) w = kThumbWidth, h = kThumbHeight;
    *outInfo = rgbImageInfo(w, h, img->raw && imageSource == kImageSourceFullView ? 16 : 8);
    c.out = std::to_string(w) + "x" + std::to_string(h);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetImage(EdsBaseRef image, uint32_t imageSource, uint32_t imageType,
                                EdsRect srcRect, EdsSize dstSize, EdsBaseRef destStream) {
  return guarded("EdsGetImage", [&](Call& c) -> EdsError {
    c.ref(image).dec(imageSource).dec(imageType).ref(destStream);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ImageObject> img;
    std::shared_ptr<Stream> out;
    if (const EdsError r = imageAndStream(c, image, destStream, img, out)) return r;
    if (imageSource > kImageSourcePreview) return kErrInvalidParameter;
    // The source rectangle is measured in pixels of the full picture, whichever image source is
    // asked for.
    const Raster full = picture8(*img);
    // The rectangle must lie wholly inside the picture and may touch its edge: in a picture 6000
    // wide, x 5000 with width 1000 fits and width 1001 does not. The limit of 10000 a side keeps
    // the scaled picture to 300 million bytes at three bytes a pixel.
    if (srcRect.x < 0 || srcRect.y < 0 || srcRect.width <= 0 || srcRect.height <= 0 ||
        srcRect.x + srcRect.width > full.width() || srcRect.y + srcRect.height > full.height() ||
        dstSize.width <= 0 || dstSize.height <= 0 || dstSize.width > 10000 ||
        dstSize.height > 10000)
      return kErrInvalidParameter;
    Raster part(srcRect.width, srcRect.height);
    // The rows of the part are shorter than those of the full picture, so they are copied one at a
    // time. The const_cast serves only to reach the source pixels, which are read and not changed.
    for (int y = 0; y < srcRect.height; ++y)
      std::memcpy(part.pixel(0, y), const_cast<Raster&>(full).pixel(srcRect.x, srcRect.y + y),
                  static_cast<size_t>(srcRect.width) * 3);
    // The stream gets bare pixel data without a file header, so the client has to know the size it
    // asked for.
    return out->writeAll(part.scaled(dstSize.width, dstSize.height).bytes());
  });
}

EDS_EXPORT EdsError EdsSaveImage(EdsBaseRef image, uint32_t imageType, EdsSaveImageSetting settings,
                                 EdsBaseRef destStream) {
  return guarded("EdsSaveImage", [&](Call& c) -> EdsError {
    c.ref(image).dec(imageType).raw(concat({"{", std::to_string(settings.jpegQuality), ", ",
                                            c.sim.handles.label(settings.iccProfile), ", ",
                                            std::to_string(settings.reserved), "}"}));
    c.ref(destStream);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<ImageObject> img;
    std::shared_ptr<Stream> out;
    if (const EdsError r = imageAndStream(c, image, destStream, img, out)) return r;
    std::vector<uint8_t> icc;
    // A null profile is allowed and leaves icc empty; a reference that is given must be a stream.
    if (settings.iccProfile) {
      const auto profile = c.get<Stream>(settings.iccProfile);
      if (!profile) return kErrInvalidHandle;
      if (const EdsError r = profile->readAll(icc)) return r;
    }
    std::vector<uint8_t> bytes;
    // The file is complete in memory before the stream is touched, so a failed encoding writes
    // nothing to it.
    if (const EdsError r = encode(c, *img, imageType, settings.jpegQuality, icc, bytes)) return r;
    c.out = std::to_string(bytes.size()) + " bytes";
    return out->writeAll(bytes);
  });
}

EDS_EXPORT EdsError EdsDownloadEvfImage(EdsBaseRef camera, EdsBaseRef evfImage) {
  return guarded("EdsDownloadEvfImage", [&](Call& c) -> EdsError {
    c.ref(camera).ref(evfImage);
    if (auto b = c.blocked()) return *b;
    std::shared_ptr<SimCamera> cam;
    std::shared_ptr<EvfObject> evf;
    if (const EdsError r = liveViewTarget(c, camera, evfImage, cam, evf)) return r;
    std::vector<uint8_t> jpeg;
    EvfMeta meta;
    if (const EdsError r = cam->evfFrame(c.sim.images, jpeg, meta)) return r;
    if (const EdsError r = evf->stream->writeAll(jpeg)) return r;
    // Set only after the picture has been written, so when a frame fails the image keeps the data
    // of the last one that arrived.
    evf->meta = meta;
    evf->downloaded = true;
    c.out = "frame " + std::to_string(cam->frames) + ", " + std::to_string(jpeg.size()) + " bytes";
    return kOk;
  });
}
