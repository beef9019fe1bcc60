// The file store's own faults: failed saves, wipes, damaged files, folders it cannot write.
#include "engine/platform/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/platform/settings_test_support.h"

namespace tc {
namespace {

using test::Key;
using test::kKeys;

using test::RawDb;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;



// Drives the SQLite store through failures on real files in a scratch folder. Most cases follow
// one path: save with one store, interfere through a raw connection, raw bytes or permissions,
// then open a store again and compare its values and the captured log with what is expected. A
// generation is one number written under all the test keys, so a half-finished save would show as
// a mix. An open store keeps answering from its unsaved writes after a failed save, so what is on
// file is judged through another store or the bytes themselves.
void SetGeneration(SettingsStore& store, int generation) {
  for (int i = 0; i < kKeys; ++i) store.SetInt(Key(i), generation);
}

// How many of the keys hold `generation`.
int KeysAt(const SettingsStore& store, int generation) {
  // The default of -1 keeps an absent key from counting as generation 1 or 2, the ones used here.
  int n = 0;
  for (int i = 0; i < kKeys; ++i) n += store.GetInt(Key(i), -1) == generation ? 1 : 0;
  return n;
}

// Permission bits do not stop root, so cases built on chmod prove nothing when this is true.
bool RunningAsRoot() { return ::geteuid() == 0; }

// Gives each test its own folder and log capture. Open() also expects the store to be persistent,
// so tests that expect a store without a usable file construct it directly.
class SqliteSettingsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqliteSettingsStore> Open(int busyTimeoutMs = SqliteSettingsStore::kDefaultBusyTimeoutMs) {
    auto store = std::make_unique<SqliteSettingsStore>(path_, busyTimeoutMs);
    EXPECT_TRUE(store->persistent()) << log_.Text();
    return store;
  }

  LogCapture log_;
  TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialized in declaration
  // order.
  std::string path_ = dir_.File("settings.db");
};

// The failure tests below reach into the table the store keeps, as a second process could, to
// make the file refuse a write halfway through a save.
constexpr const char* kFailAtMiddleKey =
    "CREATE TRIGGER fail_insert BEFORE INSERT ON settings WHEN NEW.key = 'k30' "
    "BEGIN SELECT RAISE(ABORT, 'injected fault'); END;"
    "CREATE TRIGGER fail_update BEFORE UPDATE ON settings WHEN NEW.key = 'k30' "
    "BEGIN SELECT RAISE(ABORT, 'injected fault'); END;";
constexpr const char* kStopFailing = "DROP TRIGGER fail_insert; DROP TRIGGER fail_update;";

TEST_F(SqliteSettingsStoreTest, ASaveIsWholeOrNotAtAll) {
  auto store = Open();
  SetGeneration(*store, 1);
  ASSERT_TRUE(store->Flush());
  // The first store stays open beside this connection, so its next save meets the triggers added
  // here.
  RawDb other(path_);
  other.Exec(kFailAtMiddleKey);

  SetGeneration(*store, 2);
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, path_)) << log_.Text();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "injected fault")) << log_.Text();
  // The keys written before the refused one were rolled back with it.
  SqliteSettingsStore onDisk(path_);
  // A separate store reads what is committed: all sixty keys still hold 1, though the failed save
  // had set them all to 2.
  EXPECT_EQ(KeysAt(onDisk, 1), kKeys);
  // The game goes on with what the player has, not with the last save.
  EXPECT_EQ(KeysAt(*store, 2), kKeys);
}

TEST_F(SqliteSettingsStoreTest, FailedSaveKeepsItsWritesForTheNextFlush) {
  auto store = Open();
  SetGeneration(*store, 1);
  ASSERT_TRUE(store->Flush());
  RawDb other(path_);
  other.Exec(kFailAtMiddleKey);

  SetGeneration(*store, 2);
  // The triggers do not refuse this key, but the rollback drops it from the file too, so it must
  // be kept for the retry like the others.
  store->SetString("label", "gen-2");
  EXPECT_FALSE(store->Flush());
  EXPECT_FALSE(store->Flush());
  // A retry loop on a failing disk logs the failure once, not once per try.
  EXPECT_EQ(log_.Count(LogLevel::Error), 1) << log_.Text();

  other.Exec(kStopFailing);
  // Nothing is set again before this call, so the flush has to carry the writes left over from the
  // two failed ones.
  EXPECT_TRUE(store->Flush());
  // Closing first makes the values below come from the file and not from the old store's memory.
  store.reset();
  store = Open();
  EXPECT_EQ(KeysAt(*store, 2), kKeys);
  EXPECT_EQ(store->GetString("label", ""), "gen-2");
}

TEST_F(SqliteSettingsStoreTest, SaveBlockedByAnotherWriterFailsAndIsRetried) {
  // A short wait lets the blocked save fail after about 20 ms instead of sitting out the default
  // timeout.
  auto store = Open(/*busyTimeoutMs=*/20);
  store->SetInt("credits", 1);
  ASSERT_TRUE(store->Flush());
  RawDb other(path_);
  // Takes SQLite's write lock at once without changing anything; a plain BEGIN would take no lock
  // until its first statement needed one.
  other.Exec("BEGIN IMMEDIATE");

  store->SetInt("credits", 2);
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "locked")) << log_.Text();
  EXPECT_EQ(store->GetInt("credits", 0), 2);

  // Ends the empty transaction and so frees the write lock for the retry.
  other.Exec("COMMIT");
  EXPECT_TRUE(store->Flush());
  store.reset();
  EXPECT_EQ(Open()->GetInt("credits", 0), 2);
}

TEST_F(SqliteSettingsStoreTest, FailedWipeIsCarriedByTheNextFlush) {
  auto store = Open();
  SetGeneration(*store, 1);
  ASSERT_TRUE(store->Flush());
  RawDb other(path_);
  // The trigger fires for each row to be deleted, so the wipe fails at the first row and SQLite
  // undoes the statement.
  other.Exec("CREATE TRIGGER fail_delete BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'no wipe'); END;");

  store->DeleteAll();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "no wipe")) << log_.Text();
  // The wipe counts at once for this store's readers, even though the rows are still on file.
  EXPECT_EQ(KeysAt(*store, 1), 0);
  // Written after the wipe that failed. The next flush must delete the old rows before it stores
  // this one, or the wipe would take it along.
  store->SetInt("games", 1);

  other.Exec("DROP TRIGGER fail_delete");
  ASSERT_TRUE(store->Flush());
  store.reset();
  store = Open();
  EXPECT_EQ(KeysAt(*store, 1), 0) << "the wipe was lost";
  EXPECT_EQ(store->GetInt("games", 0), 1);
}

TEST_F(SqliteSettingsStoreTest, WritesStayOffTheFileUntilFlushed) {
  auto store = Open();
  store->SetInt("credits", 1);
  ASSERT_TRUE(store->Flush());
  // From here the store reads 2 while the file still holds 1, until the flush below.
  store->SetInt("credits", 2);
  // Another reader of the file, as the next launch after a crash would be.
  EXPECT_EQ(SqliteSettingsStore(path_).GetInt("credits", 0), 1);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(SqliteSettingsStore(path_).GetInt("credits", 0), 2);
}

TEST_F(SqliteSettingsStoreTest, EntriesOfNoKnownKindAreSkippedNotFatal) {
  // Opening is what creates the table the inserts below need. The value is not flushed, so it goes
  // away with the temporary store.
  Open()->SetInt("unused", 0);
  {
    // The scope closes this connection before the store opens the file.
    RawDb other(path_);
    other.Exec(
        "INSERT INTO settings VALUES('good', 0, 5, NULL);"
        "INSERT INTO settings VALUES('too big', 0, 10000000000, NULL);"
        "INSERT INTO settings VALUES('unknown kind', 7, 1, 'x');"
        "INSERT INTO settings VALUES('int without int', 0, NULL, 'x');"
        "INSERT INTO settings VALUES('text without text', 1, 3, NULL);");
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("good", 0), 5);
  // 10000000000 is beyond the largest 32-bit int, 2147483647, so the entry is dropped and the
  // default of -1 comes back.
  EXPECT_EQ(store->GetInt("too big", -1), -1) << "an out-of-range number must not wrap";
  EXPECT_EQ(store->GetInt("unknown kind", -1), -1);
  EXPECT_EQ(store->GetString("unknown kind", "d"), "d");
  EXPECT_EQ(store->GetString("int without int", "d"), "d");
  EXPECT_EQ(store->GetInt("text without text", -1), -1);
  // Five rows went in and one was usable; the other four are counted in a single warning.
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "4 entries")) << log_.Text();
  EXPECT_EQ(log_.Count(LogLevel::Error), 0) << log_.Text();
  EXPECT_FALSE(std::filesystem::exists(path_ + ".corrupt"));
}

TEST_F(SqliteSettingsStoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
  // SQLite takes a file of zero bytes for an empty database, so there is nothing here to move
  // aside.
  WriteBytes(path_, "");
  auto store = Open();
  store->SetInt("credits", 3);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(log_.Count(LogLevel::Error), 0) << log_.Text();
  EXPECT_FALSE(std::filesystem::exists(path_ + ".corrupt"));
}

TEST_F(SqliteSettingsStoreTest, AFileLockedByAnotherProcessIsLeftAlone) {
  {
    auto store = Open();
    store->SetInt("credits", 900);
    ASSERT_TRUE(store->Flush());
  }
  // Held by pointer so that the connection, and its lock with it, can be dropped halfway through
  // the test.
  auto other = std::make_unique<RawDb>(path_);
  // Exclusive locking keeps every other connection out, readers included, until it closes.
  other->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM settings;");
  {
    SqliteSettingsStore store(path_, /*busyTimeoutMs=*/20);
    // A lock says nothing about the content, so the store goes without the file. Moving it aside
    // would cost the player the 900 credits.
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, path_)) << log_.Text();
    EXPECT_FALSE(log_.Contains("damaged")) << log_.Text();
  }
  other.reset();
  for (auto& name : dir_.Names()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
  EXPECT_EQ(Open()->GetInt("credits", 0), 900);
}

TEST_F(SqliteSettingsStoreTest, AReadOnlyFileIsReadButNeverMovedOrWritten) {
  if (RunningAsRoot()) GTEST_SKIP() << "root writes read-only files";
  {
    auto store = Open();
    store->SetInt("credits", 900);
    ASSERT_TRUE(store->Flush());
  }
  // Takes away the owner's write access to the file but leaves the folder writable, so the store
  // could still rename the file and the check for a moved copy means something.
  ASSERT_EQ(::chmod(path_.c_str(), 0400), 0);
  {
    SqliteSettingsStore store(path_);
    EXPECT_FALSE(store.persistent());
    // The saved value is still loaded; it is saving that fails, as the flush below shows.
    EXPECT_EQ(store.GetInt("credits", 0), 900);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "read-only")) << log_.Text();
    store.SetInt("credits", 901);
    EXPECT_FALSE(store.Flush());
  }
  EXPECT_FALSE(std::filesystem::exists(path_ + ".corrupt"));
  // Write access has to be back before Open(), which expects a persistent store.
  ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
  EXPECT_EQ(Open()->GetInt("credits", 0), 900);
}

// Damaged files: each is moved aside untouched, the error names both places, and the game goes on
// from defaults with a store that saves again.

struct Damage {
  // Doubles as the test's name suffix through CaseName, so it must be unique in the list and hold
  // just letters, digits or underscores.
  const char* name;
  // Leaves a damaged settings file at `path`.
  std::function<void(const std::string& path)> make;
  friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

// A real settings file with enough entries to fill several pages.
void MakeFullStore(const std::string& path) {
  SqliteSettingsStore store(path);
  // 400 values of 100 bytes make at least 40,000 bytes, about ten pages of 4096.
  for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
  ASSERT_TRUE(store.Flush());
}

// Overwrites the page where the named kind of tree (table or index) starts.
void DamageRootPage(const std::string& path, const char* type) {
  MakeFullStore(path);
  int page = 0;
  int pageSize = 0;
  {
    RawDb db(path);
    // SQLite's schema table records the page where each tree starts. The scope then closes the
    // connection, so the patch below goes to a file nobody has open.
    page = db.Int(("SELECT rootpage FROM sqlite_schema WHERE type = '" + std::string(type) + "'").c_str());
    pageSize = db.Int("PRAGMA page_size");
  }
  // Page 1 holds the file header and the schema, and damage there would be another case. This also
  // catches the 0 and -1 that mean no such tree was found.
  ASSERT_GT(page, 1);
  // Pages count from 1: with pages of 4096 bytes, page 3 starts at (3 - 1) * 4096 = 8192. The
  // whole page is overwritten and the file keeps its length.
  test::PatchBytes(path, static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize),
                   std::string(static_cast<std::size_t>(pageSize), '\x55'));
}

// Has no Open() helper, because the file must be damaged before the first store touches it.
class SqliteSettingsStoreDamage : public ::testing::TestWithParam<Damage> {
 protected:
  LogCapture log_;
  TempDir dir_;
  std::string path_ = dir_.File("settings.db");
};

TEST_P(SqliteSettingsStoreDamage, FileIsMovedAsideAndTheGameStartsFresh) {
  GetParam().make(path_);
  // A fatal assertion inside a helper ends just that helper, so the test has to stop itself when
  // the damage could not be made.
  ASSERT_FALSE(HasFatalFailure());
  const std::string damaged = ReadBytes(path_);
  {
    SqliteSettingsStore store(path_);
    EXPECT_TRUE(store.persistent());
    // The closing quote tells the two names apart: without it the path would also match inside the
    // longer name of the moved copy.
    EXPECT_TRUE(log_.Contains(LogLevel::Error, path_ + "'")) << log_.Text();
    EXPECT_TRUE(log_.Contains(LogLevel::Error, path_ + ".corrupt'")) << log_.Text();
    // In the cases built on a full store this key once held 100 letters, so the default shows that
    // nothing was carried over from the damaged file.
    EXPECT_EQ(store.GetString("key1", "default"), "default");
    store.SetInt("credits", 42);
    ASSERT_TRUE(store.Flush());
  }
  const std::string kept = ReadBytes(path_ + ".corrupt");
  // Compares with == so that a failure prints two sizes and not thousands of raw bytes.
  EXPECT_TRUE(kept == damaged) << "the damaged file must be kept as it was: " << damaged.size() << " bytes became "
                               << kept.size();

  // The first opening logged errors by design; they must go before the count below can speak for
  // the reopened file.
  log_.Clear();
  SqliteSettingsStore reopened(path_);
  EXPECT_EQ(reopened.GetInt("credits", 0), 42);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0) << "the fresh file counts as damaged: " << log_.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SqliteSettingsStoreDamage,
    ::testing::Values(
        Damage{"GarbageBytes",
               [](const std::string& path) {
                 std::string text;
                 // 400 times 23 characters gives 9200 bytes, well past the 100 bytes of a database
                 // header.
                 for (int i = 0; i < 400; ++i) text += "this is not a database ";
                 WriteBytes(path, text);
               }},
        Damage{"ShortGarbage", [](const std::string& path) { WriteBytes(path, "SQLite"); }},
        Damage{"TruncatedDatabase",
               [](const std::string& path) {
                 MakeFullStore(path);
                 // Keeps the first page whole and 100 bytes of the second, so the header still
                 // looks right while the pages it counts on are gone.
                 std::filesystem::resize_file(path, 4096 + 100);
               }},
        // A damaged table page: reading the rows runs into it.
        Damage{"DamagedTablePage", [](const std::string& path) { DamageRootPage(path, "table"); }},
        // A damaged index page: every row still reads back, only the integrity check sees it.
        Damage{"DamagedIndexPage", [](const std::string& path) { DamageRootPage(path, "index"); }}),
    test::CaseName());

// Another program's database: never written, never moved; the game runs in memory and says why.

struct Foreign {
  const char* name;
  const char* sql;  // makes the file
  // Text expected in the logged error, so that the player learns which content made the store
  // refuse the file.
  const char* named;  // what the message names
  friend void PrintTo(const Foreign& f, std::ostream* out) { *out << f.name; }
};

class SqliteSettingsStoreForeign : public ::testing::TestWithParam<Foreign> {
 protected:
  LogCapture log_;
  TempDir dir_;
  std::string path_ = dir_.File("other.db");
};

TEST_P(SqliteSettingsStoreForeign, IsLeftUntouchedAndTheStoreRunsInMemory) {
  { RawDb(path_).Exec(GetParam().sql); }
  const std::string before = ReadBytes(path_);
  // The listing catches what the bytes cannot show: a journal left beside the file, or a moved
  // copy.
  const std::vector<std::string> namesBefore = dir_.Names();
  {
    SqliteSettingsStore store(path_);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, path_ + "' was left untouched")) << log_.Text();
    EXPECT_TRUE(log_.Contains(LogLevel::Error, GetParam().named)) << log_.Text();
    EXPECT_FALSE(log_.Contains("damaged")) << log_.Text();
    // The store still works as memory for this run: the value reads back although the flush
    // reports failure.
    store.SetInt("credits", 5);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetInt("credits", 0), 5);
  }
  // The same bytes: no table added, no switch to a write-ahead log (that changes the header).
  EXPECT_TRUE(ReadBytes(path_) == before) << "the file was written to";
  EXPECT_EQ(dir_.Names(), namesBefore);
}

// The last case holds a table named settings, yet a table and a view beside it are enough for the
// file to count as foreign.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteSettingsStoreForeign,
    ::testing::Values(
        Foreign{"AnotherProgramsTables", "CREATE TABLE notes(id INTEGER, body TEXT); INSERT INTO notes VALUES(1, 'x');",
                "table notes"},
        Foreign{"SettingsTableOfAnotherLayout",
                "CREATE TABLE settings(name TEXT, blob BLOB); INSERT INTO settings VALUES('a', x'00');",
                "a settings table of another layout"},
        Foreign{"OurTableBesideAnother",
                "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
                "text_value TEXT); CREATE TABLE scores(v INTEGER); CREATE VIEW best AS SELECT max(v) FROM scores;",
                "view best, table scores"}),
    test::CaseName());

// A file we may not read is the player's to mend, not damaged: it stays where it is. Root reads
// any file, so the check runs in a child process that gives up root.
TEST(SqliteSettingsStorePermission, AnUnreadableFileIsLeftInPlace) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    SqliteSettingsStore store(path);
    store.SetInt("credits", 900);
    ASSERT_TRUE(store.Flush());
  }
  const std::string before = ReadBytes(path);
  ASSERT_EQ(::chmod(path.c_str(), 0000), 0);
  // The folder was made for its owner alone. Opening it up lets the child reach the file and even
  // rename it, so the file's own mode is the one obstacle.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because a process that has given up root may no longer change its
    // group.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    LogCapture log;
    SqliteSettingsStore store(path);
    // Assertions made in the child would not reach the parent, so each failed check sets one bit
    // of the exit code: 3 would mean checks 1 and 2 both failed. The bits add up to 7 at most,
    // which keeps 10 free for the setup failure. Leaving through _exit skips destructors, so the
    // child does not delete the shared folder.
    int code = 0;
    if (store.persistent()) code |= 1;
    if (!log.Contains(LogLevel::Error, "permission denied")) code |= 2;
    if (log.Contains("damaged")) code |= 4;
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code, so the bits below would mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 10) << "could not give up root";
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the store claims to use a file it cannot read";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the message does not say the file may not be read";
  EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "an unreadable file is reported as damaged";
  ::chmod(path.c_str(), 0600);
  EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
  // The mode had to be restored first, or an ordinary user could not read the bytes back.
  EXPECT_TRUE(ReadBytes(path) == before);
}

TEST_F(SqliteSettingsStoreTest, DamagedFileTakesItsJournalFilesAlong) {
  WriteBytes(path_, std::string(8192, '#'));
  WriteBytes(path_ + "-wal", "old wal");
  WriteBytes(path_ + "-shm", "old shm");
  auto store = Open();
  // SQLite finds a log by adding -wal to the database's name, so the suffix must follow .corrupt
  // for the log to stay paired with the moved file.
  EXPECT_EQ(ReadBytes(path_ + ".corrupt-wal"), "old wal");
  // SQLite rebuilds the shared-memory index from the log when it first reads; only its place matters.
  EXPECT_TRUE(std::filesystem::exists(path_ + ".corrupt-shm"));
  // The open store may have a log of its own under this name, so the test asks for different
  // content and not for absence.
  EXPECT_NE(ReadBytes(path_ + "-wal"), "old wal") << "a stale journal would be replayed into the fresh file";
}

TEST_F(SqliteSettingsStoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
  WriteBytes(path_ + ".corrupt", "first");
  // Only a journal exists under number 1, yet that number counts as taken: a damaged file moved
  // there would be paired with a log that is not its own. The first free number is therefore 2.
  WriteBytes(path_ + ".corrupt.1-wal", "second's journal");
  for (int round = 0; round < 2; ++round) {
    // The round number goes into the first eight bytes, so each copy can later be matched to the
    // round that made it.
    WriteBytes(path_, "damage " + std::to_string(round) + std::string(5000, '!'));
    // The temporary store moves the file aside, makes a fresh one and closes it again, which
    // leaves the path free for the next round's damage.
    Open();
  }
  EXPECT_EQ(ReadBytes(path_ + ".corrupt"), "first");
  EXPECT_EQ(ReadBytes(path_ + ".corrupt.1-wal"), "second's journal");
  EXPECT_EQ(ReadBytes(path_ + ".corrupt.2").substr(0, 8), "damage 0");
  EXPECT_EQ(ReadBytes(path_ + ".corrupt.3").substr(0, 8), "damage 1");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, path_ + ".corrupt.3'")) << log_.Text();
}

// Places where no file can be made: the store works in memory and every save reports failure.

struct NoFile {
  const char* name;
  // Returns the path to open inside `dir`, or nothing when the case cannot run here.
  std::function<std::optional<std::string>(const TempDir& dir)> make;
  friend void PrintTo(const NoFile& place, std::ostream* out) { *out << place.name; }
};

class SqliteSettingsStoreNoFile : public ::testing::TestWithParam<NoFile> {
 protected:
  // Gives write access back after the read-only case. This runs before dir_ is destroyed, whose
  // clean-up could not delete entries otherwise.
  void TearDown() override { ::chmod(dir_.path().c_str(), 0700); }
  LogCapture log_;
  TempDir dir_;
};

TEST_P(SqliteSettingsStoreNoFile, RunsInMemoryAndEverySaveFails) {
  std::optional<std::string> path = GetParam().make(dir_);
  if (!path) GTEST_SKIP() << "cannot be arranged for this user";
  SqliteSettingsStore store(*path);
  EXPECT_FALSE(store.persistent());
  // The store still reports the path it was asked for, although it is not using a file there.
  EXPECT_EQ(store.path(), *path);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, *path)) << log_.Text();
  EXPECT_FALSE(std::filesystem::exists(*path + ".corrupt"));

  store.SetInt("credits", 7);
  store.SetString("head", "horned");
  EXPECT_EQ(store.GetInt("credits", 0), 7);
  EXPECT_EQ(store.GetString("head", ""), "horned");
  // Drops the error logged while opening, so the count below covers the two flushes alone.
  log_.Clear();
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log_.Count(LogLevel::Error), 1) << "once per distinct failure: " << log_.Text();
  EXPECT_EQ(store.GetInt("credits", 0), 7);
  store.DeleteAll();
  EXPECT_EQ(store.GetInt("credits", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SqliteSettingsStoreNoFile,
    ::testing::Values(
        NoFile{"FolderIsAFile",
               [](const TempDir& dir) -> std::optional<std::string> {
                 // A plain file stands where the path needs a folder, so nothing can be opened or
                 // created beneath it.
                 WriteBytes(dir.File("plain"), "x");
                 return dir.File("plain/settings.db");
               }},
        // Not a file at all: nothing to move aside.
        NoFile{"PathIsAFolder",
               [](const TempDir& dir) -> std::optional<std::string> {
                 std::filesystem::create_directory(dir.File("settings.db"));
                 return dir.File("settings.db");
               }},
        NoFile{"FolderMissing",
               [](const TempDir& dir) -> std::optional<std::string> { return dir.File("missing/settings.db"); }},
        NoFile{"ReadOnlyFolder",
               [](const TempDir& dir) -> std::optional<std::string> {
                 // Root could write into the folder in spite of its mode, so the case returns
                 // nothing and is skipped.
                 if (RunningAsRoot()) return std::nullopt;
                 ::chmod(dir.path().c_str(), 0500);
                 return dir.File("settings.db");
               }},
        NoFile{"NoPath", [](const TempDir&) -> std::optional<std::string> { return std::string(); }}),
    test::CaseName());

// Failures read as what they are: a full disk shows as an I/O error of the shared-memory file.
TEST(SqliteSettingsStoreMessages, SayWhatTheSystemSaid) {
  // Pairs SQLite's message and result code with the system's error number, where 0 means none. A
  // full disk is named from either source: by ENOSPC behind an I/O error in the first row, by the
  // result code alone in the second. A failure with no known cause, such as the lock, keeps its
  // message without a prefix.
  struct Case {
    const char* text;
    int rc;
    int system;
    const char* expected;
  } cases[] = {
      {"disk I/O error", SQLITE_IOERR_SHMSIZE, ENOSPC, "the disk is full: disk I/O error (code 4874)"},
      {"database or disk is full", SQLITE_FULL, 0, "the disk is full: database or disk is full (code 13)"},
      {"unable to open database file", SQLITE_CANTOPEN, EACCES, "permission denied: unable to open database file (code 14)"},
      {"database is locked", SQLITE_BUSY, 0, "database is locked (code 5)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SqliteSettingsStore::FailureText(c.text, c.rc, c.system), c.expected) << c.text;
}

// Where the file lives by default.

class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvironmentOverride() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly after someone else had set it.
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  // Just the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty means the variable was not set before, which is restored by removing it and differs from
  // being set to an empty string.
  std::optional<std::string> old_;
};

TEST(SqliteSettingsStoreDefaultPath, FollowsTheDataFolderRules) {
  TempDir dir;
  const std::string xdg = dir.File("xdg");
  const std::string home = dir.File("home");
  struct Case {
    const char* name;
    std::optional<std::string> xdgValue;
    std::string expected;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME wins", xdg, xdg + "/thunderclaw/save.db"},
      {"trailing slash", xdg + "/", xdg + "/thunderclaw/save.db"},
      {"unset falls back to HOME", std::nullopt, home + "/.local/share/thunderclaw/save.db"},
      {"empty falls back to HOME", std::string(), home + "/.local/share/thunderclaw/save.db"},
      {"relative is ignored", std::string("relative/dir"), home + "/.local/share/thunderclaw/save.db"},
  };
  // Stays in force for all rows, so the fallback creates its folders in the scratch folder and not
  // in the real home.
  EnvironmentOverride homeOverride("HOME", home.c_str());
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row and undone at its end, so one row's value does not reach the next.
    EnvironmentOverride xdgOverride("XDG_DATA_HOME", c.xdgValue ? c.xdgValue->c_str() : nullptr);
    EXPECT_EQ(SqliteSettingsStore::DefaultPath("save.db"), c.expected);
    const std::string folder = std::filesystem::path(c.expected).parent_path();
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << "folder not created: " << folder;
    // The mask strips the file type from the mode. What is left must give access to the owner
    // alone, since the folder holds the player's save.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  // A relative value would be resolved against the working directory, so that is where a stray
  // folder would turn up.
  EXPECT_FALSE(std::filesystem::exists("relative")) << "a relative XDG_DATA_HOME made folders";
}

}  // namespace
}  // namespace tc
