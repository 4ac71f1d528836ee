// Exports: images (RAW development and JPEG) and live-view images.
#include <algorithm>
#include <cstring>

#include "Call.h"
#include "Common.h"
#include "Transfer.h"
#include "edscommon/ImageInfo.h"

using namespace gp2;
using namespace eds;

namespace {

constexpr int32_t kWhiteBalanceColorTemperature = 9;

// Gives the samples back through the image library that allocated them, on whichever path the
// function returns. It holds a reference to the raster, so it is declared before the raster is
// filled and frees the pointer found there at the end of the scope.
struct RasterFree {
  const GpImageApi& api;
  GpRaster& raster;
  ~RasterFree() { api.freeBuffer(raster.samples); }
};

// Only the JPEG start marker FF D8 is compared. Data of three bytes or fewer, an empty buffer
// included, is not a JPEG.
bool isJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// The image library reports failure as a text and success as null. The text goes into the call's
// journal line, and the client gets the given code.
EdsError reason(Call& c, const char* failure, EdsError code) {
  if (!failure) return kOk;
  c.raw(std::string("(") + failure + ")");
  return code;
}

// The picture as RGB: a RAW developed with the image's white balance, a JPEG decoded.
EdsError rasterOf(Call& c, ImageObject& image, GpRaster& out) {
  const GpImageApi& api = c.library.images.api();
  if (!image.raw) {
    return reason(c, api.decodeJpeg(image.bytes.data(), image.bytes.size(), &out), kErrFileFormat);
  }
  // White balance 0 asks for the picture's own setting and 9 for the kelvin value held in the
  // image. With 9 and 5200, asShot is 0 and kelvin is 5200. Any other value leaves both at zero. A
  // JPEG has returned above, so these settings do not touch it.
  GpWhiteBalance wb{};
  wb.asShot = image.whiteBalance == 0 ? 1 : 0;
  if (image.whiteBalance == kWhiteBalanceColorTemperature)
    wb.kelvin = static_cast<int>(image.colorTemperature);
  return reason(c, api.developRaw(image.bytes.data(), image.bytes.size(), wb, &out),
                kErrFileFormat);
}

// 16-bit samples to 8 (the high byte), in place of a new buffer.
std::vector<uint8_t> eightBit(const GpRaster& raster) {
  // Three samples per pixel. The cast comes first so that the product is worked out in size_t
  // rather than int.
  const size_t count = static_cast<size_t>(raster.width) * raster.height * 3;
  std::vector<uint8_t> out(count);
  if (raster.bitsPerSample == 8) {
    std::memcpy(out.data(), raster.samples, count);
  } else {
    const auto* wide = reinterpret_cast<const uint16_t*>(raster.samples);
    // The low byte is dropped without rounding: 0x80FF becomes 0x80.
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(wide[i] >> 8);
  }
  return out;
}

// Nearest-neighbour scaling of a rectangle of the picture to the size asked for.
std::vector<uint8_t> scaled(const std::vector<uint8_t>& rgb, int width, int height, EdsRect from,
                            EdsSize to) {
  std::vector<uint8_t> out(static_cast<size_t>(to.width) * to.height * 3);
  for (int y = 0; y < to.height; ++y) {
    // Multiplying before dividing keeps the position, as y / to.height alone would be 0 on every
    // row. With from.y 100, from.height 200 and to.height 50, row 10 reads source row 140. The
    // clamp repeats the edge pixels where the rectangle reaches beyond the picture.
    const int sy = std::clamp(from.y + y * from.height / to.height, 0, height - 1);
    for (int x = 0; x < to.width; ++x) {
      const int sx = std::clamp(from.x + x * from.width / to.width, 0, width - 1);
      std::memcpy(&out[(static_cast<size_t>(y) * to.width + x) * 3],
                  &rgb[(static_cast<size_t>(sy) * width + sx) * 3], 3);
    }
  }
  return out;
}

// Encodes the raster as JPEG or TIFF and writes the result to the stream. Only the 16-bit TIFF
// keeps wide samples; the other types get them narrowed first.
EdsError encodeTo(Call& c, const GpRaster& raster, uint32_t type, uint32_t quality,
                  const std::vector<uint8_t>& icc, Stream& stream) {
  const GpImageApi& api = c.library.images.api();
  std::vector<uint8_t> narrow;
  // A shallow copy, so that its samples can point at narrow while the caller's raster keeps the
  // pointer that RasterFree has to free. narrow must live until the encoder is done.
  GpRaster source = raster;
  if (type != kTargetTiff16 && raster.bitsPerSample == 16) {
    narrow = eightBit(raster);
    source.samples = narrow.data();
    source.bitsPerSample = 8;
  }
  uint8_t* out = nullptr;
  size_t outSize = 0;
  const uint8_t* profile = icc.empty() ? nullptr : icc.data();
  // Quality 0 means the client gave none, and 90 is used. An empty profile goes in as null.
  const char* failure = type == kTargetJpeg
                            ? api.encodeJpeg(&source, static_cast<int>(quality ? quality : 90),
                                             profile, icc.size(), &out, &outSize)
                            : api.encodeTiff(&source, profile, icc.size(), &out, &outSize);
  if (failure) return reason(c, failure, kErrInternal);
  // The result is kept so that the encoder's buffer is freed even when writing fails.
  const EdsError r = stream.writeAll(out, outSize);
  api.freeBuffer(out);
  return r;
}

}  // namespace

// Reads the whole stream into memory and finds out whether it is a RAW or a JPEG. The bytes stay
// with the image, since rasterOf develops or decodes them again for each use. An image object is
// made only once the size is known, so a failure leaves no handle behind.
EDS_EXPORT EdsError EdsCreateImageRef(EdsBaseRef stream, EdsBaseRef* outImage) {
  return guarded("EdsCreateImageRef", [&](Call& c) -> EdsError {
    c.ref(stream);
    if (auto r = c.refusal()) return *r;
    if (!outImage) return kErrInvalidPointer;
    auto s = c.get<Stream>(stream);
    if (!s) return kErrInvalidHandle;
    std::vector<uint8_t> bytes;
    if (EdsError r = s->readAll(bytes)) return r;
    const GpImageApi& api = c.library.images.api();
    int width = 0, height = 0;
    const bool raw = !isJpeg(bytes) && api.isRaw(bytes.data(), bytes.size());
    if (raw) {
      if (EdsError r =
              reason(c, api.rawSize(bytes.data(), bytes.size(), &width, &height), kErrFileFormat))
        return r;
    } else if (isJpeg(bytes)) {
      // A JPEG is decoded in full just to learn its size, and the samples are freed at the end of
      // this block. For a RAW, rawSize answers without developing it.
      GpRaster decoded{};
      RasterFree free{api, decoded};
      if (EdsError r =
              reason(c, api.decodeJpeg(bytes.data(), bytes.size(), &decoded), kErrFileFormat))
        return r;
      width = decoded.width;
      height = decoded.height;
    } else {
      return kErrFileFormat;
    }
    auto image = c.library.handles.make<ImageObject>();
    image->bytes = std::move(bytes);
    image->raw = raw;
    image->width = width;
    image->height = height;
    *outImage = image.get();
    c.out = c.library.handles.label(image.get()) + (raw ? " RAW " : " JPEG ") +
            std::to_string(width) + "x" + std::to_string(height);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetImageInfo(EdsBaseRef image, uint32_t imageSource, EdsImageInfo* outInfo) {
  return guarded("EdsGetImageInfo", [&](Call& c) -> EdsError {
    c.ref(image).dec(imageSource);
    if (auto r = c.refusal()) return *r;
    if (!outInfo) return kErrInvalidPointer;
    auto i = c.get<ImageObject>(image);
    if (!i) return kErrInvalidHandle;
    // The source is only checked for its range; the size and depth reported are those of the whole
    // picture for every source.
    if (imageSource > kImageSourcePreview) return kErrInvalidParameter;
    *outInfo = rgbImageInfo(i->width, i->height, i->raw ? 16 : 8);
    return kOk;
  });
}

EDS_EXPORT EdsError EdsGetImage(EdsBaseRef image, uint32_t imageSource, uint32_t imageType,
                                EdsRect srcRect, EdsSize dstSize, EdsBaseRef destStream) {
  return guarded("EdsGetImage", [&](Call& c) -> EdsError {
    c.ref(image).dec(imageSource).dec(imageType).ref(destStream);
    if (auto r = c.refusal()) return *r;
    auto i = c.get<ImageObject>(image);
    auto stream = c.get<Stream>(destStream);
    if (!i || !stream) return kErrInvalidHandle;
    // A negative size would become a huge number when scaled casts it to size_t. The rectangle's
    // position is not checked, because scaled clamps it.
    if (dstSize.width <= 0 || dstSize.height <= 0 || srcRect.width <= 0 || srcRect.height <= 0)
      return kErrInvalidParameter;
    GpRaster raster{};
    RasterFree free{c.library.images.api(), raster};
    if (EdsError r = rasterOf(c, *i, raster)) return r;
    // The stream receives bare 8-bit RGB rows without padding: 160 by 120 gives 57600 bytes.
    const auto rgb = scaled(eightBit(raster), raster.width, raster.height, srcRect, dstSize);
    return stream->writeAll(rgb);
  });
}

EDS_EXPORT EdsError EdsSaveImage(EdsBaseRef image, uint32_t imageType, EdsSaveImageSetting settings,
                                 EdsBaseRef destStream) {
  return guarded("EdsSaveImage", [&](Call& c) -> EdsError {
    c.ref(image).dec(imageType).dec(settings.jpegQuality).ref(settings.iccProfile).ref(destStream);
    if (auto r = c.refusal()) return *r;
    auto i = c.get<ImageObject>(image);
    auto stream = c.get<Stream>(destStream);
    if (!i || !stream) return kErrInvalidHandle;
    // Checked before rasterOf, so an unknown type does not cost a full development of the picture.
    if (imageType != kTargetJpeg && imageType != kTargetTiff8 && imageType != kTargetTiff16)
      return kErrInvalidParameter;
    std::vector<uint8_t> icc;
    // The profile is optional. Without one, icc stays empty and encodeTo passes no profile on.
    if (settings.iccProfile) {
      auto profile = c.get<Stream>(settings.iccProfile);
      if (!profile) return kErrInvalidHandle;
      if (EdsError r = profile->readAll(icc)) return r;
    }
    GpRaster raster{};
    RasterFree free{c.library.images.api(), raster};
    if (EdsError r = rasterOf(c, *i, raster)) return r;
    return encodeTo(c, raster, imageType, settings.jpegQuality, icc, *stream);
  });
}

// A new frame of libgphoto2's preview in the evf image's stream, while live
// view is on (mode 1 and the computer among the outputs).
EDS_EXPORT EdsError EdsDownloadEvfImage(EdsBaseRef camera, EdsBaseRef evfImage) {
  return guarded("EdsDownloadEvfImage", [&](Call& c) -> EdsError {
    c.ref(camera).ref(evfImage);
    if (auto r = c.refusal()) return *r;
    std::shared_ptr<Device> device;
    if (EdsError r = c.device(camera, device, true)) return r;
    auto evf = c.get<EvfObject>(evfImage);
    if (!evf) return kErrInvalidHandle;
    // The outputs are bits: 3 includes the computer's bit 2 and passes, 1 does not.
    if (device->evfMode != 1 || !(device->evfOutput & 2)) return kErrObjectNotReady;
    std::vector<uint8_t> frame;
    if (EdsError r = fetchPreview(*device, frame)) return r;
    // An empty or unfinished frame is reported as not ready, so the client can ask again. The
    // stream still holds the last picture, since it is cleared only below.
    if (!isJpeg(frame)) return kErrObjectNotReady;
    evf->stream->truncate();
    // Without this the frame would be written where the previous one ended instead of at the
    // start.
    evf->stream->seek(0, kSeekBegin);
    c.out = std::to_string(frame.size()) + " bytes";
    return evf->stream->writeAll(frame);
  });
}
