#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string Text(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Writes inside a batch are in place at once; their folders are synced once each, by the
// outermost batch's end.
TEST(FolderSyncBatch, RenamesAreDoneAtOnceAndEachFolderIsSyncedOnceAtTheEnd) {
  ScratchFolder dir;
  ASSERT_FALSE(dir.Path().empty());
  fs::create_directory(dir / "sub");
  {
    FolderSyncBatch outer;
    {
      FolderSyncBatch inner;
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WriteFileAtomic(dir / "a.dat", std::to_string(i)).Ok());
        ASSERT_TRUE(WriteFileAtomic(dir / "b.dat", "b" + std::to_string(i)).Ok());
        ASSERT_TRUE(WriteFileAtomic(dir / "sub" / "c.dat", "c").Ok());
      }
      EXPECT_EQ(Text(dir / "a.dat"), "2");
      EXPECT_EQ(Text(dir / "b.dat"), "b2");
    }
    EXPECT_EQ(PendingFolderSyncs(), 2u);  // the inner batch's end leaves them to the outer one
  }
  EXPECT_EQ(PendingFolderSyncs(), 0u);
  // Outside a batch each write syncs its folder itself.
  ASSERT_TRUE(WriteFileAtomic(dir / "a.dat", std::string("x")).Ok());
  EXPECT_EQ(PendingFolderSyncs(), 0u);
  EXPECT_EQ(Text(dir / "a.dat"), "x");
}

class Saver : public Component {
 public:
  void OnFrame() override {
    ok = WriteFileAtomic(path, std::string("frame")).Ok();
    GetScene().AtEndOfFrame([this] {
      ok = ok && WriteFileAtomic(path, std::string("end")).Ok();
      pendingAtEnd = PendingFolderSyncs();
    });
  }
  fs::path path;
  bool ok = false;
  std::size_t pendingAtEnd = 0;
};

TEST(FolderSyncBatch, AFrameSyncsTheFoldersOfItsSavesWhenItEnds) {
  ScratchFolder dir;
  ASSERT_FALSE(dir.Path().empty());
  Scene scene;
  Saver& saver = scene.CreateObject("saver").AddComponent<Saver>();
  saver.path = dir / "f.dat";
  scene.Step(1);
  EXPECT_TRUE(saver.ok);
  EXPECT_EQ(saver.pendingAtEnd, 1u);  // the frame's two saves, one folder
  EXPECT_EQ(PendingFolderSyncs(), 0u);
  EXPECT_EQ(Text(saver.path), "end");
}

}  // namespace
}  // namespace engine
