#include <sqlite3.h>

#include "backend/backend_test.hpp"
#include "backend/database.hpp"

namespace Server {
namespace {

/// Counts the times SQLite waits for the disk, for as long as it lives: it stands in for the default file system.
class SyncCounter {
public:
    SyncCounter() {
        real = sqlite3_vfs_find(nullptr);
        counting = *real;
        counting.zName = "counting";
        counting.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        counting.pAppData = this;
        counting.xOpen = Open;
        sqlite3_vfs_register(&counting, 1);
    }

    ~SyncCounter() {
        sqlite3_vfs_unregister(&counting);
        sqlite3_vfs_register(real, 1);
    }

    int Syncs() const { return syncs; }

private:
    struct File {
        sqlite3_file Base;
        SyncCounter* Owner;
        sqlite3_file* Real;
    };

    static sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->Real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* opened, int flags, int* outFlags) {
        auto* owner = static_cast<SyncCounter*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(opened);
        file->Owner = owner;
        file->Real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->Base.pMethods = nullptr;
        const int result = owner->real->xOpen(owner->real, name, file->Real, flags, outFlags);
        if (file->Real->pMethods) {
            owner->methods = *file->Real->pMethods;
            owner->methods.xClose = Close;
            owner->methods.xRead = [](sqlite3_file* f, void* data, int size, sqlite3_int64 offset) {
                return RealOf(f)->pMethods->xRead(RealOf(f), data, size, offset);
            };
            owner->methods.xWrite = [](sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
                return RealOf(f)->pMethods->xWrite(RealOf(f), data, size, offset);
            };
            owner->methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
            };
            owner->methods.xSync = [](sqlite3_file* f, int flags) {
                ++reinterpret_cast<File*>(f)->Owner->syncs;
                return RealOf(f)->pMethods->xSync(RealOf(f), flags);
            };
            owner->methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
            };
            owner->methods.xLock = [](sqlite3_file* f, int lock) {
                return RealOf(f)->pMethods->xLock(RealOf(f), lock);
            };
            owner->methods.xUnlock = [](sqlite3_file* f, int lock) {
                return RealOf(f)->pMethods->xUnlock(RealOf(f), lock);
            };
            owner->methods.xCheckReservedLock = [](sqlite3_file* f, int* held) {
                return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), held);
            };
            owner->methods.xFileControl = [](sqlite3_file* f, int operation, void* argument) {
                return RealOf(f)->pMethods->xFileControl(RealOf(f), operation, argument);
            };
            owner->methods.xSectorSize = [](sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); };
            owner->methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
            };
            owner->methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** memory) {
                return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, memory);
            };
            owner->methods.xShmLock = [](sqlite3_file* f, int offset, int count, int flags) {
                return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, count, flags);
            };
            owner->methods.xShmBarrier = [](sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); };
            owner->methods.xShmUnmap = [](sqlite3_file* f, int remove) {
                return RealOf(f)->pMethods->xShmUnmap(RealOf(f), remove);
            };
            // Without these SQLite reads through xRead, which is all the same to it.
            owner->methods.xFetch = nullptr;
            owner->methods.xUnfetch = nullptr;
            owner->methods.iVersion = std::min(owner->methods.iVersion, 2);
            file->Base.pMethods = &owner->methods;
        }
        return result;
    }

    static int Close(sqlite3_file* file) {
        const int result = RealOf(file)->pMethods->xClose(RealOf(file));
        file->pMethods = nullptr;
        return result;
    }

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs counting{};
    sqlite3_io_methods methods{};
    int syncs = 0;
};

class Durability : public testing::Test {
protected:
    /// How often SQLite waited for the disk while the work ran.
    int SyncsOf(const std::function<void()>& work) {
        const int before = syncs.Syncs();
        work();
        return syncs.Syncs() - before;
    }

    Json Run(std::string_view name, JsonObject parameters = {}) {
        parameters.emplace("playerId", player.PlayerId);
        return client.Command(name, std::move(parameters));
    }

    void Batch(JsonArray members) {
        for (Json& member : members) member.as_object()["playerId"] = player.PlayerId;
        const Json results = Member(Run("batchRequest", {{"requests", std::move(members)}}), "results");
        for (const Json& result : AsArray(results)) EXPECT_EQ(Member(result, "_success"), 1) << result;
    }

    /// Stored each time, and needing to outlast a power cut.
    JsonObject Save() {
        return {{"cmd", "updatePlayerGameState"}, {"playerData", "{}"}, {"totalPlayTime", ++playTime}};
    }

    /// Stored each time, and needing to outlast only a crash.
    static JsonObject Profile() {
        return {{"cmd", "savePlayerStats"}, {"playerName", "Wren"}, {"playerLevel", 3}, {"deckStr", "Lizard"}};
    }

    const TemporaryDirectory directory;
    /// Before the database is opened, which chooses its file system then.
    SyncCounter syncs;
    Backend backend{{.DataDirectory = directory.Path(), .Seed = 1}};
    BackendClient client{backend};
    BackendClient::Session player = client.NewPlayer();
    int playTime = 0;
};

TEST_F(Durability, OnlyWhatMustOutlastAPowerCutWaitsForTheDisk) {
    // What a command that must outlast a power cut stores reaches the disk before its reply, in a batch or alone.
    EXPECT_GT(SyncsOf([&] { Run("updatePlayerGameState", Save()); }), 0);
    EXPECT_GT(SyncsOf([&] { Batch({Profile(), Save()}); }), 0);
    EXPECT_GT(SyncsOf([&] { Batch({Save(), Profile()}); }), 0);

    // Reading waits for nothing, and neither does a batch whose only writer need outlast only a crash.
    EXPECT_EQ(SyncsOf([&] { Run("getServerTime"); }), 0);
    EXPECT_EQ(SyncsOf([&] { Run("savePlayerStats", Profile()); }), 0);
    EXPECT_EQ(SyncsOf([&] { Batch({JsonObject{{"cmd", "getWeeklyPlayerScore"}}, Profile()}); }), 0);

    // A refresh only notes when the player came back, and the refresh token stays as it was.
    const auto refresh = [&] {
        EXPECT_EQ(client.Rest("POST", "/auth/Refresh", player.Jwt, {{"RefreshToken", player.RefreshToken}}).Status,
                  200);
    };
    EXPECT_EQ(SyncsOf(refresh), 0);
    EXPECT_GT(SyncsOf([&] { Run("updatePlayerGameState", Save()); }), 0);
}

// A store that the earlier version wrote, with a purchase paid in it, opens under the current schema.
TEST(Schema, AStoreOfTheEarlierVersionIsBroughtUpToDate) {
    const TemporaryDirectory directory;
    const std::filesystem::path file = directory.Path() / "backend.sqlite";
    {
        Database earlier(file);
        earlier.Execute("ALTER TABLE transactions DROP COLUMN paid_session");
        earlier.Execute("PRAGMA user_version = 1");
        earlier.Execute(
            "INSERT INTO transactions VALUES ('t', 'a', 'Google', 'gems', 'Finalized', '{}', 'order1', NULL)");
    }
    Database current(file);
    EXPECT_EQ(current.Value<std::string>("SELECT state FROM transactions WHERE paid_session = 0"), "Finalized");
    EXPECT_EQ(current.Value<int>("PRAGMA user_version"), 2);
}

// A purchase paid under the earlier version goes neither to an account that its device had before its holder's, as a
// copy running beside it may be, nor back to its holder once the device's account made since has taken it over.
TEST(Schema, APurchasePaidUnderTheEarlierVersionIsToldPaidToOneAccountOfItsDevice) {
    const TemporaryDirectory directory;
    const JsonObject paid{{"PaymentProvider", "Google"},
                          {"ProviderTransactionId", "order1"},
                          {"ProviderRequest", JsonObject{{"ProductId", "gems"}}}};
    const auto finalize = [&](Backend& backend, const BackendClient::Session& session) {
        return BackendClient(backend).Rest("PUT", "/payment/Purchase/Finalize", session.Jwt, paid);
    };
    BackendClient::Session beside;
    BackendClient::Session holder;
    {
        Backend earlier{{.DataDirectory = directory.Path(), .Seed = 1}};
        beside = BackendClient(earlier).NewPlayer();
        holder = BackendClient(earlier).NewPlayer();
        EXPECT_EQ(finalize(earlier, holder).Status, 200);
    }
    {
        Database file(directory.Path() / "backend.sqlite");
        file.Execute("ALTER TABLE transactions DROP COLUMN paid_session");
        file.Execute("PRAGMA user_version = 1");
    }
    Backend current{{.DataDirectory = directory.Path(), .Seed = 2}};
    EXPECT_EQ(finalize(current, beside).Text("Message"), "The purchase belongs to another account");
    EXPECT_EQ(finalize(current, BackendClient(current).NewPlayer()).Status, 200) << "the device's account made since";
    EXPECT_EQ(finalize(current, holder).Text("Message"), "The purchase belongs to another account");
}

}  // namespace
}  // namespace Server
