/*
 * Holds one process-wide viewer in a function-local static that starts as a viewer doing nothing.
 * Installing null puts that default back, so fileViewerService always has an object to return.
 */
#include "calendar/import/file_viewer.h"

namespace osp {
namespace {

class NoFileViewer : public FileViewerService {
public:
    void openFile(const QString&) override {}
};

std::shared_ptr<FileViewerService>& installedViewer()
{
    static std::shared_ptr<FileViewerService> viewer = std::make_shared<NoFileViewer>();
    return viewer;
}

} // namespace

void setFileViewerService(std::shared_ptr<FileViewerService> service)
{
    installedViewer() = service ? std::move(service) : std::make_shared<NoFileViewer>();
}

FileViewerService& fileViewerService() { return *installedViewer(); }

} // namespace osp
