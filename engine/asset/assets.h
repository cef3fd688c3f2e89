#pragma once

#include "asset/handle.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

enum class AssetEventKind { Added, Modified, Removed };

template <class T>
struct AssetEvent {
    AssetEventKind kind;
    AssetId id;
};

// The store of one asset type, held in the world as a resource. Taking an asset for change
// records it as modified; a consumer such as the renderer drains the records each frame and
// prepares those assets again.
template <class T>
class Assets {
public:
    Handle<T> add(T asset) {
        collect_dropped();
        const AssetId id{next_id_++};
        assets_.emplace(id, std::move(asset));
        events_.push_back({AssetEventKind::Added, id});
        auto core = std::make_shared<detail::HandleCore>();
        core->id = id;
        core->drops = drops_;
        return Handle<T>(std::move(core));
    }

    const T* get(const Handle<T>& handle) const { return get(handle.id()); }
    const T* get(AssetId id) const {
        const auto it = assets_.find(id);
        return it == assets_.end() ? nullptr : &it->second;
    }
    // Records the asset as modified whenever it is found.
    T* get_mut(const Handle<T>& handle) {
        const auto it = assets_.find(handle.id());
        if (it == assets_.end()) return nullptr;
        events_.push_back({AssetEventKind::Modified, handle.id()});
        return &it->second;
    }
    std::size_t size() {
        collect_dropped();
        return assets_.size();
    }
    bool contains(AssetId id) {
        collect_dropped();
        return assets_.contains(id);
    }

    // Added, modified and removed records since the last call, in the order they happened.
    std::vector<AssetEvent<T>> drain_events() {
        collect_dropped();
        return std::exchange(events_, {});
    }

private:
    void remove(AssetId id) {
        if (assets_.erase(id) != 0) events_.push_back({AssetEventKind::Removed, id});
    }
    void collect_dropped() {
        std::vector<AssetId> dropped;
        {
            std::lock_guard lock(drops_->mutex);
            dropped.swap(drops_->dropped);
        }
        for (AssetId id : dropped) remove(id);
    }

    std::unordered_map<AssetId, T> assets_;
    std::vector<AssetEvent<T>> events_;
    std::shared_ptr<detail::DropList> drops_ = std::make_shared<detail::DropList>();
    std::uint64_t next_id_ = 1;
};

}  // namespace engine
