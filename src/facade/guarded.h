#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace osp {

// The facade is where a throw from below stops. `work` runs; a throw becomes
// `onThrow(what)`, with what the exception said (std::exception) or nullopt
// (anything else), so that each caller keeps the text it has always shown.
template <typename Work, typename OnThrow>
auto runGuarded(Work&& work, OnThrow&& onThrow) -> decltype(std::forward<Work>(work)())
{
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception& e) {
        return std::forward<OnThrow>(onThrow)(std::optional<QString>(QString::fromUtf8(e.what())));
    } catch (...) {
        return std::forward<OnThrow>(onThrow)(std::optional<QString>());
    }
}

// What a throw says, or "unexpected failure" when it says nothing.
inline QString thrownText(const std::optional<QString>& what)
{
    return what ? *what : QStringLiteral("unexpected failure");
}

} // namespace osp
