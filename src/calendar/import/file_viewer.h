#pragma once

#include <QString>
#include <memory>

namespace osp {

// Opens a file for the user to read (a log the component has just written).
// The core runs no programs itself: a screen library or host installs a viewer;
// without one nothing is opened.
class FileViewerService {
public:
    virtual ~FileViewerService() = default;
    virtual void openFile(const QString& path) = 0;
};

// Installs the viewer; none restores the default, which opens nothing.
void setFileViewerService(std::shared_ptr<FileViewerService> service);
FileViewerService& fileViewerService();

} // namespace osp
