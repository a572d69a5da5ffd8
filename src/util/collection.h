#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace osp {

// An ordered, 1-based list of shared objects with optional unique text keys
// (keys compared without regard to case). Failures are results, not throws:
// a duplicate key adds nothing, an unknown position or key finds nothing.
template <typename T>
class Collection {
public:
    using Ptr = std::shared_ptr<T>;

    // False when the key is already taken; nothing is added then.
    bool add(const Ptr& item, const QString& key = QString())
    {
        if (!key.isEmpty()) {
            const QString folded = key.toCaseFolded();
            if (keys_.contains(folded))
                return false;
            keys_.insert(folded, item.get());
            keyOf_.insert(item.get(), folded);
        }
        items_.push_back(item);
        return true;
    }

    int Count() const { return int(items_.size()); }
    // Position 1..Count; anything else gives none.
    Ptr Item(int position) const
    {
        if (position < 1 || position > Count())
            return nullptr;
        return items_[std::size_t(position - 1)];
    }
    Ptr Item(const QString& key) const
    {
        const auto it = keys_.constFind(key.toCaseFolded());
        if (it == keys_.constEnd())
            return nullptr;
        for (const Ptr& p : items_)
            if (p.get() == it.value())
                return p;
        return nullptr;
    }
    bool Remove(int position)
    {
        if (position < 1 || position > Count())
            return false;
        T* raw = items_[std::size_t(position - 1)].get();
        const auto key = keyOf_.constFind(raw);
        if (key != keyOf_.constEnd()) {
            keys_.remove(key.value());
            keyOf_.remove(raw);
        }
        items_.erase(items_.begin() + (position - 1));
        return true;
    }
    void clear()
    {
        items_.clear();
        keys_.clear();
        keyOf_.clear();
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Ptr> items_;
    QHash<QString, T*> keys_;
    QHash<T*, QString> keyOf_;
};

} // namespace osp
