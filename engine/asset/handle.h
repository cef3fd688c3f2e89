#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Identifies an asset within its store; never reused by that store.
struct AssetId {
    std::uint64_t value = 0;
    friend constexpr auto operator<=>(AssetId, AssetId) = default;
};

namespace detail {
// Where the last handle to an asset reports that the asset may go.
struct DropList {
    std::mutex mutex;
    std::vector<AssetId> dropped;
};

struct HandleCore {
    AssetId id;
    std::weak_ptr<DropList> drops;
    ~HandleCore() {
        if (auto list = drops.lock()) {
            std::lock_guard lock(list->mutex);
            list->dropped.push_back(id);
        }
    }
};
}  // namespace detail

template <class T>
class Assets;

// A counted reference to an asset of type T. Copies refer to the same asset; the asset stays
// in its store while any handle to it is held.
template <class T>
class Handle {
public:
    AssetId id() const { return core_->id; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.core_ == b.core_; }

private:
    friend class Assets<T>;
    explicit Handle(std::shared_ptr<const detail::HandleCore> core) : core_(std::move(core)) {}
    std::shared_ptr<const detail::HandleCore> core_;
};

}  // namespace engine

template <>
struct std::hash<engine::AssetId> {
    std::size_t operator()(engine::AssetId id) const noexcept { return std::hash<std::uint64_t>()(id.value); }
};
