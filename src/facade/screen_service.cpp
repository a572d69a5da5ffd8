/*
 * Keeps the one installed ScreenService in a function-local shared pointer. screenService gives a
 * raw pointer to it, which is null until one is set.
 */
#include "facade/screen_service.h"

namespace osp {
namespace {

std::shared_ptr<ScreenService>& installed()
{
    static std::shared_ptr<ScreenService> service;
    return service;
}

} // namespace

void setScreenService(std::shared_ptr<ScreenService> service) { installed() = std::move(service); }

ScreenService* screenService() { return installed().get(); }

} // namespace osp
