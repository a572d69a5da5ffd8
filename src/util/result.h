#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <variant>

namespace osp {

// Why an operation failed: one line of text and, where the host contract has
// one, its numbered error (clsOSPError's codes; kept as a plain number so that
// the layers below the host need not know that enum).
struct Error {
    QString text;
    std::optional<qint32> code;

    Error() = default;
    explicit Error(QString why, std::optional<qint32> number = std::nullopt)
        : text(std::move(why)), code(number)
    {
    }
};

// The value an operation produced, or why it produced none. The layers below the
// facade report every failure this way; only the facade turns a Result into the
// host's texts ("", "Success", "Failure", the numbered errors). Holds no
// exception and throws none: value() on a failure is a programming error caught
// by an assertion in debug builds; error() on a success is an empty Error.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(const T& value) : state_(std::in_place_index<0>, value) {}
    Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    static Result failure(const QString& text, std::optional<qint32> code = std::nullopt)
    {
        return Result(Error(text, code));
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const&
    {
        Q_ASSERT(ok());
        return *std::get_if<0>(&state_);
    }
    T& value() &
    {
        Q_ASSERT(ok());
        return *std::get_if<0>(&state_);
    }
    T&& value() &&
    {
        Q_ASSERT(ok());
        return std::move(*std::get_if<0>(&state_));
    }
    // The value, or the fallback when the operation failed.
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

    // The error; an empty one for a success.
    const Error& error() const
    {
        static const Error none;
        const Error* error = std::get_if<1>(&state_);
        return error ? *error : none;
    }

private:
    std::variant<T, Error> state_;
};

// Success with nothing to hand back, or why not.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    static Result success() { return Result(); }
    static Result failure(const QString& text, std::optional<qint32> code = std::nullopt)
    {
        return Result(Error(text, code));
    }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The error; an empty one for a success.
    const Error& error() const
    {
        static const Error none;
        return error_ ? *error_ : none;
    }

private:
    std::optional<Error> error_;
};

using Status = Result<void>;

} // namespace osp
