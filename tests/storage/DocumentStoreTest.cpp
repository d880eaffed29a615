// The document stores: where documents live, the first run, empty and unreadable files, the
// byte-order mark, the read-only packaged store and the optional cipher layer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "StorageFixture.h"
#include "storage/db/AESCryption.h"
#include "storage/repo/FormationRepo.h"
#include "storage/repo/LevelRepo.h"
#include "storage/repo/LevelSheetRepo.h"

namespace {

using DocumentStore = StorageFixture;

// The same document in the same place as LevelRepo, with only the cipher layer switched on.
class EncryptedLevelRepo : public LevelRepo {
 public:
  bool Encrypted() const override { return true; }
};

// Gives the error text for searching. If nothing is thrown, the result contains neither a path nor
// a key, so the callers' searches fail; exceptions of other types pass through to the test.
std::string MessageOfLoad(const LevelRepo& repo) {
  try {
    repo.Load();
  } catch (const DocumentError& error) {
    return error.what();
  }
  return "no error";
}

}  // namespace

TEST_F(DocumentStore, FirstRunHasNoDocumentsAndTheFirstSaveCreatesTheFolder) {
  LevelRepo repo;
  EXPECT_EQ(repo.Path(), StorageFile("level").string());
  EXPECT_FALSE(repo.ExistsFile());
  EXPECT_FALSE(repo.ExistsDir());
  // The qualified name picks the base class's Load, which answers whether there is a document,
  // instead of the repository's own, which yields the record.
  EXPECT_FALSE(repo.JsonDB::Load());
  // A missing file reads as an empty JSON object, whereas an existing empty file reads as an empty
  // string.
  EXPECT_EQ(repo.LoadRaw(), "{}");

  repo.Save(LevelEntity{});
  EXPECT_TRUE(repo.ExistsFile());
  EXPECT_TRUE(repo.ExistsDir());
  repo.Delete();
  EXPECT_FALSE(repo.ExistsFile());
  // Saved once more so that the folder holds a document when it is deleted.
  repo.Save(LevelEntity{});
  repo.DeleteParentDirectory();
  EXPECT_FALSE(std::filesystem::exists(base / "data" / "Storage"));
}

// A save of the content already stored leaves the file as it is (same inode, no rename); a
// changed document replaces it.
TEST_F(DocumentStore, SavingTheStoredContentAgainLeavesTheFileAlone) {
  LevelEntity level;
  level.Crystal = 4;
  LevelRepo().Save(level);
  // The inode identifies the file itself, so it reveals a replacement even where the name and the
  // content are the same.
  const auto inode = [&] {
    struct stat info {};
    EXPECT_EQ(::stat(StorageFile("level").c_str(), &info), 0);
    return info.st_ino;
  };
  const auto first = inode();
  LevelRepo().Save(level);
  EXPECT_EQ(inode(), first);

  level.Crystal = 5;
  LevelRepo().Save(level);
  // The old file still exists while its replacement is written, so the two cannot share an inode
  // number.
  EXPECT_NE(inode(), first);
  EXPECT_EQ(LevelRepo().LoadRecord().Crystal, 5);
}

TEST_F(DocumentStore, EmptyFileIsNoDocumentAndRawTextIsReturnedAsStored) {
  PutStored("level", "");
  EXPECT_FALSE(LevelRepo().JsonDB::Load());
  // An empty file yields the default record, whose Crystal is 1, and not an error.
  EXPECT_EQ(LevelRepo().LoadRecord().Crystal, 1);
  EXPECT_EQ(LevelRepo().LoadRaw(), "");

  // The mark is stripped even from raw text, so a caller can hand the result straight to a parser.
  PutStored("level", std::string(BOM) + R"({"Crystal":3})");
  EXPECT_EQ(LevelRepo().LoadRaw(), R"({"Crystal":3})");
}

TEST_F(DocumentStore, ReadsDocumentsWithAndWithoutTheByteOrderMark) {
  for (std::string mark : {std::string(BOM), std::string()}) {
    PutStored("formation", mark + R"({"Slots":[{"IdList":[5]}]})");
    EXPECT_EQ(FormationRepo().LoadOne(0).IdList, std::vector<int>{5}) << mark.size();
  }
}

TEST_F(DocumentStore, UnreadableDocumentNamesItsFileAndStaysAsItWas) {
  // The search for "sand" after the loop reads the file the last case left behind, so that case
  // has to stay last.
  const std::pair<const char*, std::string> cases[] = {
      {"malformed", R"({"Crystal":1,,})"},
      {"wrong type", R"({"Unit":{"1":"high"}})"},
      {"truncated", std::string(BOM) + R"({"DefaultLevel":0,"Crystal":1,"Unit":{"1")"},
      {"a key that is no id", R"({"Block":{"sand":1}})"},
  };
  for (const auto& [what, bytes] : cases) {
    PutStored("level", bytes);
    std::string message = MessageOfLoad(LevelRepo());
    EXPECT_NE(message.find(StorageFile("level").string()), std::string::npos) << what << message;
    EXPECT_THROW(LevelRepo().LoadRecord(), DocumentError) << what;
    // A failed load must neither repair nor reset the file, or the player's data would be lost.
    EXPECT_EQ(Bytes(StorageFile("level")), bytes) << what;
  }
  EXPECT_NE(MessageOfLoad(LevelRepo()).find("\"sand\""), std::string::npos);
}

TEST_F(DocumentStore, PackagedStoreReadsResourcesAndNeverWrites) {
  LevelSheetRepo repo;
  // The path is a resource name without folder or extension; the file behind it is
  // level_sheet.json below the assets folder.
  EXPECT_EQ(repo.Path(), "Storage/level_sheet");
  PutPackaged("Storage/level_sheet", std::string(BOM) + R"({"Unit":{"1":{"1":{"HP":1}}}})");
  EXPECT_NE(repo.Load()->GetUnitMeta(1, 1), nullptr);

  // Saving and deleting do nothing and raise no error here, unlike removing the folder, which
  // throws.
  repo.Save(LevelSheetEntity{});
  repo.Delete();
  EXPECT_EQ(Bytes(base / "assets" / "Storage" / "level_sheet.json"),
            std::string(BOM) + R"({"Unit":{"1":{"1":{"HP":1}}}})");
  try {
    repo.DeleteParentDirectory();
    ADD_FAILURE();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Implement DeleteParentDirectory method if you want");
  }

  // An array stands where the sheet needs an object, so the text is valid JSON but the load still
  // fails.
  PutPackaged("Storage/level_sheet", R"({"Unit":[]})");
  try {
    repo.Load();
    ADD_FAILURE();
  } catch (const DocumentError& error) {
    EXPECT_EQ(error.path(), "Storage/level_sheet");
  }
}

TEST(AESCryption, RoundTripsThroughBase64AndKeepsTheFirstLine) {
  std::string key = AESCryption::AES_Key();
  std::string iv = AESCryption::AES_IV();
  std::string cipher = AESCryption::Encrypt(R"({"Crystal":2})", iv, key);
  // The text has 13 characters, padded to 16 bytes; Base64 turns each started group of three bytes
  // into four characters, so six groups give 24.
  EXPECT_EQ(cipher.size(), 24u);  // one 16-byte block in Base64
  EXPECT_EQ(AESCryption::Decrypt(cipher, iv, key), R"({"Crystal":2})");
  // Decrypting stops at the first line break, so an encrypted document has to be written on a
  // single line.
  EXPECT_EQ(AESCryption::Decrypt(AESCryption::Encrypt("first\nsecond", iv, key), iv, key), "first");
  // Empty text comes back as no value, which keeps it apart from a decrypted string.
  EXPECT_EQ(AESCryption::Decrypt(AESCryption::Encrypt("", iv, key), iv, key), std::nullopt);

  EXPECT_THROW(AESCryption::Decrypt("not base64!", iv, key), AESCryptionError);
  EXPECT_THROW(AESCryption::Decrypt(cipher, iv, "0123456789abcdef"), AESCryptionError);
  EXPECT_THROW(AESCryption::Encrypt("x", iv, "short"), AESCryptionError);
}

TEST(AESCryption, KeyAndIvComeFromTheEnvironment) {
  ::setenv(AESCryption::KEY_VARIABLE, "fedcba9876543210", 1);
  ::setenv(AESCryption::IV_VARIABLE, "0123456789abcdef", 1);
  EXPECT_EQ(AESCryption::AES_Key(), "fedcba9876543210");
  EXPECT_EQ(AESCryption::AES_IV(), "0123456789abcdef");
  ::setenv(AESCryption::KEY_VARIABLE, "too short", 1);
  // A key of the wrong length is an error and does not fall back to the default, and the changed
  // value takes effect on the next call.
  EXPECT_THROW(AESCryption::AES_Key(), AESCryptionError);
  ::unsetenv(AESCryption::KEY_VARIABLE);
  ::unsetenv(AESCryption::IV_VARIABLE);
  // With the variable removed, a key of the required length is still returned.
  EXPECT_EQ(AESCryption::AES_Key().size(), 16u);
}

TEST_F(DocumentStore, EncryptedStoreWritesBase64AndReadsTheSameDocument) {
  LevelEntity level;
  level.Crystal = 7;
  EncryptedLevelRepo().Save(level);
  std::string bytes = Bytes(StorageFile("level"));
  // The byte-order mark stays in front of the cipher text unencrypted, which is why the alphabet
  // check below starts at index 3.
  ASSERT_EQ(bytes.substr(0, 3), BOM);
  EXPECT_EQ(bytes.find('{'), std::string::npos);
  EXPECT_EQ(bytes.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=", 3),
            std::string::npos);
  EXPECT_EQ(EncryptedLevelRepo().LoadRecord().Crystal, 7);
  // Raw text is returned after decryption, so callers see the same JSON as from a plain store.
  EXPECT_EQ(EncryptedLevelRepo().LoadRaw(), SerializeForStore(level));

  // The character @ is not in the Base64 alphabet. The failure surfaces as a DocumentError, like
  // any other unreadable document, and the file is left alone.
  PutStored("level", "@@@");
  EXPECT_THROW(EncryptedLevelRepo().Load(), DocumentError);
  EXPECT_EQ(Bytes(StorageFile("level")), "@@@");
}
