#include "scr_image_plugin.h"

#include "scr_image_handler.h"

QImageIOPlugin::Capabilities ScrImagePlugin::capabilities(QIODevice* device,
                                                          const QByteArray& format) const {
  if (format == "scr") return CanRead | CanWrite;
  // Without a format name, only reading is claimed, by the data: writing
  // an unnamed format is some other plugin's.
  if (!format.isEmpty() || device == nullptr || !device->isOpen()) return {};
  if (device->isReadable() && ScrImageHandler::canRead(device)) return CanRead;
  return {};
}

QImageIOHandler* ScrImagePlugin::create(QIODevice* device, const QByteArray& format) const {
  auto* handler = new ScrImageHandler(format == "scr" ? ScrImageHandler::Claim::kByName
                                                      : ScrImageHandler::Claim::kByContent);
  handler->setDevice(device);
  handler->setFormat(format.isEmpty() ? QByteArray("scr") : format);
  return handler;
}
