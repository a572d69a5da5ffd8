/*
 * Builds a session from its server and optional host; today() uses the host's point in time, or
 * the clock when there is none, without time of day.
 */
#include "host/session.h"

#include "data/cls_server_exe.h"

namespace osp {

Session::Session(std::unique_ptr<ClsServerExe> server, HostGateway* host) : server_(std::move(server)), host_(host) {}

Session::~Session() = default;

OADate Session::today() const
{
    const PointInTimePtr point = host().GetPointInTime();
    return (point ? point->PointDate() : OADate::today()).dateOnly();
}

} // namespace osp
