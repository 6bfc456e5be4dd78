#pragma once
// Thumbnails of SCR pictures for KDE's file manager and file dialogs: the
// picture as a 4:3 monitor showed it, scaled to the size that KIO asks for.
#include <KIO/ThumbnailCreator>
#include <QVariantList>

class ScrThumbnailCreator : public KIO::ThumbnailCreator {
  Q_OBJECT
 public:
  ScrThumbnailCreator(QObject* parent, const QVariantList& args);
  KIO::ThumbnailResult create(const KIO::ThumbnailRequest& request) override;
};
