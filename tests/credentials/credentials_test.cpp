/*
 * Checks that a login and its password stay a pair in the keychain, and that an account held by
 * the database moves there. The fixture joins a real database to an in-memory keychain that can be
 * locked or told to refuse an entry.
 */
#include "credentials/credentials.h"

#include "base/text.h"
#include "support/memory_secret_store.h"
#include "support/results.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

class Credentials : public testing::Test {
protected:
    void leave_in_database(const char* columns) {
        run_sql(db->path(), fmt::format("UPDATE settings SET {}", columns));
    }

    std::string stored() {
        const auto account = must(credentials::load_with(keychain));
        return account ? account->login + ":" + account->password : "none";
    }

    std::unique_ptr<Database> db = open_database();
    MemorySecretStore keychain;
};

TEST_F(Credentials, TwoAccountsAreNeverMixed) {
    must(credentials::store_with(keychain, {"old", "one"}));
    // Only the password is refused, so a login that had already been replaced would otherwise be
    // left beside the old password.
    keychain.refuse_to_set(credentials::password_account);
    EXPECT_FALSE(credentials::store_with(keychain, {"new", "two"}));
    EXPECT_EQ(stored(), "old:one");
}

TEST_F(Credentials, LeaveTheDatabaseOnlyOnceTheKeychainHasThem) {
    leave_in_database("dataforseo_login = 'me', dataforseo_password = 'hunter2'");
    keychain.set_locked(true);
    EXPECT_EQ(error_of(credentials::migrate_from_db(*db, keychain)), "the keychain is locked");

    keychain.set_locked(false);
    EXPECT_TRUE(must(credentials::migrate_from_db(*db, keychain)));
    EXPECT_EQ(stored(), "me:hunter2");
    // The write-ahead log can hold pages from before the removal, so it is read too.
    for (const char* suffix : {"", "-wal"}) {
        EXPECT_FALSE(contains(must(read_file(db->path().string() + suffix)), "hunter2")) << suffix;
    }

    // With nothing left to move, a locked keychain is no error.
    keychain.set_locked(true);
    EXPECT_FALSE(must(credentials::migrate_from_db(*db, keychain)));
}

TEST_F(Credentials, OldOnesNeverReplaceTheKeychainsOwn) {
    must(credentials::store_with(keychain, {"new", "two"}));
    // Both half an account and a whole one are dropped from the database without reaching the
    // keychain.
    for (const char* columns :
         {"dataforseo_login = 'old'", "dataforseo_login = 'old', dataforseo_password = 'one'"}) {
        leave_in_database(columns);
        EXPECT_FALSE(must(credentials::migrate_from_db(*db, keychain)));
        EXPECT_EQ(stored(), "new:two");
        EXPECT_FALSE(must(db->get_legacy_credentials()).login);
    }
}

}  // namespace
}  // namespace korvalune::test
