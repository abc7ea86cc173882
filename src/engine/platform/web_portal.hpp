#pragma once

#include <functional>
#include <string>
#include <vector>

/// What the game portal's page hands to a web build. No other build has one.
namespace Plexaro {

struct CatalogItem {
    int Id = 0;
    std::string Identifier;
    std::string Name;
    std::string Description;
    /// In whole units of the portal's currency.
    int Price = 0;
    std::vector<std::string> Tags;
    std::string ImageURL;

    void Fields(auto& field) {
        field("id", Id);
        field("identifier", Identifier);
        field("name", Name);
        field("description", Description);
        field("price", Price);
        field("tags", Tags);
        field("image_url", ImageURL);
    }

    std::string ToString() const;
};

struct UserItem {
    int Id = 0;
    std::string Identifier;
    std::string Data;
    int RemainingUses = 0;

    void Fields(auto& field) {
        field("id", Id);
        field("identifier", Identifier);
        field("data", Data);
        field("remaining_uses", RemainingUses);
    }

    std::string ToString() const;
};

using PurchaseItemsRemoteCallback = std::function<void(bool success, int itemOrderId)>;
using RequestItemListCallback = std::function<void(bool success, const std::vector<CatalogItem>& items)>;

class IServices {
public:
    virtual ~IServices() = default;
    virtual std::string GetGameId() = 0;
    virtual std::string GetGameAuthToken() = 0;
    virtual std::string GetUsername() = 0;
    virtual int GetUserId() = 0;
    virtual bool IsGuest() = 0;
};

/// Each call answers once, on the main loop.
class IMtx {
public:
    virtual ~IMtx() = default;
    virtual void PurchaseItemsRemote(const std::string& orderInformation, PurchaseItemsRemoteCallback callback) = 0;
    virtual void RequestItemList(const std::vector<std::string>& tags, RequestItemListCallback callback) = 0;
};

class IPlexaro {
public:
    virtual ~IPlexaro() = default;
    virtual IMtx& Mtx() = 0;
    virtual IServices& Services() = 0;
};

}  // namespace Plexaro
