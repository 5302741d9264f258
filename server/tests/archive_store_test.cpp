#include "server/archive_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/date_text.h"
#include "core/hashes.h"
#include "core/lock_file.h"
#include "platform/base/clock.h"
#include "server/archive_sequence.h"
#include "platform/base/fs.h"
#include "platform/base/process.h"
#include "platform/base/temp_dir.h"
#include "testsupport/bytes.h"
#include "testsupport/files.h"
#include "testsupport/archive_request.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

using testing::le16;
using testing::le32;
using testing::slurp;
using testing::spit;

std::string bytes_text(const std::vector<uint8_t>& v) { return testing::bytes_of(v); }

uint32_t crc_of(const std::string& s) {
  ComputeCrc32 crc;
  uint32_t out = 0;
  crc.compute(reinterpret_cast<const uint8_t*>(s.data()), s.size(), out);
  return out;
}

using testing::archive_request;

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    fs::create_directories(root_ / "store");
    fs::create_directories(root_ / "seq");
    seq_ = std::make_shared<archive_sequence>();
    seq_->folder = (root_ / "seq").string() + "/";
    seq_->ready = true;
    a_.name = "storage:fotocampo";
    a_.store_path = (root_ / "store").string() + "/";
    a_.sequence = seq_;
  }
  int32_t store(const std::string& name, const std::string& content, int32_t number = 0,
                const std::string* text = nullptr, const std::string* block = nullptr) {
    bin_store r = archive_request(name, content, text, block);
    int32_t n = number;
    int32_t code = archive_store(a_, r, n, "ORIGINE", &error_);
    last_number_ = n;
    return code;
  }

  platform::temp_dir dir_;
  fs::path root_;
  std::shared_ptr<archive_sequence> seq_;
  archive a_;
  int32_t last_number_ = 0;
  std::string error_;
};

TEST_F(ArchiveTest, SequenceCountsOnFromItsFile) {
  const fs::path seq_file = root_ / "seq" / "fileIdSequence.dat";
  EXPECT_EQ(archive_next_id(*seq_), 1);  // no file yet
  EXPECT_EQ(slurp(seq_file), "1");
  spit(seq_file, "41");
  EXPECT_EQ(archive_next_id(*seq_), 42);
  EXPECT_EQ(slurp(seq_file), "42");
  EXPECT_FALSE(fs::exists(root_ / "seq" / "tarno_lock_file.lck"));

  seq_->ready = false;
  EXPECT_EQ(archive_next_id(*seq_), 0);
  EXPECT_EQ(slurp(seq_file), "42");
}

TEST_F(ArchiveTest, AnUnreadableSequenceIsAnErrorNotAFreshStart) {
  const fs::path seq_file = root_ / "seq" / "fileIdSequence.dat";
  for (const char* content : {"", "abc"}) {
    SCOPED_TRACE(content);
    spit(seq_file, content);
    EXPECT_EQ(archive_next_id(*seq_), 0);
    EXPECT_EQ(slurp(seq_file), content);  // left alone
    EXPECT_EQ(store("a.jpg", "x"), kArchiveNoNumber);
  }
  // Exists, cannot be read at all (root reads any plain file, so a folder).
  fs::remove(seq_file);
  fs::create_directory(seq_file);
  std::string why;
  EXPECT_EQ(archive_next_id(*seq_, &why), 0);
  EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
  EXPECT_EQ(store("a.jpg", "x"), kArchiveNoNumber);
  EXPECT_TRUE(fs::is_empty(root_ / "store"));
}

TEST_F(ArchiveTest, AHeldLockIsTriedTwiceAfter100And200Ms) {
  const fs::path seq_file = root_ / "seq" / "fileIdSequence.dat";
  spit(seq_file, "7");
  platform::manual_clock clock;
  platform::scoped_clock use(clock);
  {
    lock_file holder((root_ / "seq" / "tarno_lock_file.lck").string());
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(archive_next_id(*seq_), 0);
    EXPECT_EQ(clock.sleeps(), (std::vector<int64_t>{100, 200}));
    EXPECT_EQ(slurp(seq_file), "7");
  }
  EXPECT_EQ(archive_next_id(*seq_), 8);
}

TEST_F(ArchiveTest, FolderRuleAndPaths) {
  a_.data_file_prefix = "p";
  a_.data_file_ext = ".jpg";
  struct Case {
    int32_t max_files_dir, number;
    const char* folder;
  };
  const Case cases[] = {{1000, 1, "1000"},    {1000, 999, "1000"}, {1000, 1000, "2000"},
                        {1000, 2500, "3000"}, {10, 25, "30"},      {0, 2500, ""}};
  for (const Case& c : cases) {
    a_.max_files_dir = c.max_files_dir;
    EXPECT_EQ(archive_number_folder(a_, c.number), c.folder) << c.number;
  }
  EXPECT_EQ(archive_data_path(a_, "3000", 2500), a_.store_path + "3000/p2500.jpg");
  EXPECT_EQ(archive_info_path(a_, "3000", 2500), a_.store_path + "3000/inf2500.dat");
  EXPECT_EQ(archive_data_path(a_, "", 7), a_.store_path + "p7.jpg");
  EXPECT_EQ(archive_info_path(a_, "", 7), a_.store_path + "inf7.dat");
}

TEST_F(ArchiveTest, StoreWritesDataAndTheInformationRecord) {
  platform::manual_clock clock(1300000000);
  platform::scoped_clock use(clock);
  a_.max_files_dir = 1000;
  a_.external_ids = true;
  a_.data_file_prefix = "p";
  a_.data_file_ext = ".jpg";
  const std::string text = "nota", block("\x01\x00\x02", 3);
  ASSERT_EQ(store("foto.jpg", "abc", 2500, &text, &block), kArchiveOk) << error_;
  EXPECT_EQ(last_number_, 2500);
  EXPECT_EQ(slurp(root_ / "store" / "3000" / "p2500.jpg"), "abc");

  const std::string date = current_datetime_text();
  ASSERT_EQ(date.size(), 14u);
  std::string record = le16(8) + "foto.jpg" + le32(3) + le32(crc_of("abc")) + le16(14) +
                       date + le16(7) + "ORIGINE" + le32(4) + "nota" + le32(3) + block;
  EXPECT_EQ(crc_of("abc"), ~0x352441C2u);  // the uncomplemented CRC-32
  EXPECT_EQ(slurp(root_ / "store" / "3000" / "inf2500.dat"),
            le32(uint32_t(record.size())) + record);

  // Nothing but the files of the number (no part files left beside them).
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(root_ / "store" / "3000"))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"p2500.jpg", "inf2500.dat"}));
}

TEST_F(ArchiveTest, StoreRefusesANumberWhoseFilesExist) {
  a_.external_ids = true;
  spit(root_ / "store" / "inf5.dat", "old");  // information file without data
  EXPECT_EQ(store("a.jpg", "new", 5), kArchiveDuplicate);
  EXPECT_FALSE(fs::exists(root_ / "store" / "5"));
  EXPECT_EQ(slurp(root_ / "store" / "inf5.dat"), "old");

  spit(root_ / "store" / "6", "old data");
  EXPECT_EQ(store("a.jpg", "new", 6), kArchiveDuplicate);
  EXPECT_FALSE(fs::exists(root_ / "store" / "inf6.dat"));
  EXPECT_EQ(slurp(root_ / "store" / "6"), "old data");
}

TEST_F(ArchiveTest, AFailedWriteLeavesNothingAndIsNotStored) {
  a_.external_ids = true;
  // The information file cannot be written: its path is taken by a folder.
  fs::create_directory(root_ / "store" / "inf9.dat");
  EXPECT_EQ(store("a.jpg", "data", 9), kArchiveWriteFailed);
  EXPECT_FALSE(fs::exists(root_ / "store" / "9"));
  EXPECT_NE(error_.find("inf9.dat"), std::string::npos) << error_;
  // The data file cannot be written.
  fs::create_directory(root_ / "store" / "10");
  EXPECT_EQ(store("a.jpg", "data", 10), kArchiveWriteFailed);
  EXPECT_FALSE(fs::exists(root_ / "store" / "inf10.dat"));
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(root_ / "store")) (void)e, ++entries;
  EXPECT_EQ(entries, 2u);  // only the two folders of the test
}

TEST_F(ArchiveTest, CustomSubfoldersStayInsideTheArchive) {
  a_.custom_subfolder = true;
  archive_data d;
  std::string name, date, origin;

  ASSERT_EQ(store("campo/foto1.jpg", "uno"), kArchiveOk) << error_;
  EXPECT_EQ(slurp(root_ / "store" / "campo" / "1"), "uno");
  ASSERT_TRUE(fs::exists(root_ / "store" / "campo" / "inf1.dat"));

  // No "/": the whole text is the name, no folder.
  ASSERT_EQ(store("foto2.jpg", "due"), kArchiveOk) << error_;
  EXPECT_EQ(slurp(root_ / "store" / "2"), "due");
  a_.custom_subfolder = false;
  ASSERT_EQ(archive_fetch_data(a_, 2, d, &name, &date, &origin), kArchiveOk);
  EXPECT_EQ(name, "foto2.jpg");
  a_.custom_subfolder = true;

  for (const char* bad : {"../fuori.jpg", "./x.jpg", "..\\..\\x.jpg/y"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(store(bad, "x"), kArchiveBadName);
  }
  EXPECT_FALSE(fs::exists(root_ / "fuori.jpg"));
  EXPECT_FALSE(fs::exists(root_ / "inf3.dat"));
}

TEST_F(ArchiveTest, FetchByNumber) {
  a_.max_files_dir = 1000;
  const std::string text = "nota", block = "BLK";
  ASSERT_EQ(store("foto.jpg", "contenuto", 0, &text, &block), kArchiveOk) << error_;
  ASSERT_EQ(last_number_, 1);

  archive_data d;
  std::string name, date, origin;
  ASSERT_EQ(archive_fetch_data(a_, 1, d, &name, &date, &origin), kArchiveOk);
  EXPECT_EQ(bytes_text(d.content), "contenuto");
  EXPECT_EQ(name, "foto.jpg");
  EXPECT_EQ(date.size(), 14u);
  EXPECT_EQ(origin, "ORIGINE");
  EXPECT_EQ(bytes_text(d.block1), "nota");
  EXPECT_EQ(bytes_text(d.block2), "BLK");
  d.clear();
  EXPECT_TRUE(d.content.empty() && d.block1.empty() && d.block2.empty());

  // Data without information file: only with external ids.
  spit(root_ / "store" / "1000" / "77", "esterno");
  EXPECT_EQ(archive_fetch_data(a_, 77, d, &name, &date, &origin), kArchiveMissing);
  a_.external_ids = true;
  platform::manual_clock clock(1300000000);
  platform::scoped_clock use(clock);
  origin.clear();
  ASSERT_EQ(archive_fetch_data(a_, 77, d, &name, &date, &origin), kArchiveOk);
  EXPECT_EQ(bytes_text(d.content), "esterno");
  EXPECT_EQ(origin, "UNKNOWN");
  EXPECT_EQ(date, current_datetime_text());
  EXPECT_TRUE(d.block1.empty() && d.block2.empty());

  // An information file without record; a number without data.
  spit(root_ / "store" / "1000" / "inf77.dat", le32(0));
  EXPECT_EQ(archive_fetch_data(a_, 77, d, &name, &date, &origin), kArchiveEmptyInfo);
  EXPECT_EQ(archive_fetch_data(a_, 78, d, &name, &date, &origin), kArchiveMissing);
}

TEST_F(ArchiveTest, FetchByNameStaysInsideTheArchive) {
  spit(root_ / "seq" / "segreto", "no");
  fs::create_directories(root_ / "store" / "mappe");
  spit(root_ / "store" / "mappe" / "foglio1.tif", "TIF");
  archive_data d;
  std::string date, origin;
  EXPECT_EQ(archive_fetch(a_, "mappe/foglio1.tif", d, &date, &origin), kArchiveNoFetchByName);
  a_.fetch_by_name = true;
  ASSERT_EQ(archive_fetch(a_, "mappe/foglio1.tif", d, &date, &origin), kArchiveOk);
  EXPECT_EQ(bytes_text(d.content), "TIF");
  EXPECT_EQ(origin, "UNKNOWN");
  EXPECT_EQ(date.size(), 14u);
  EXPECT_EQ(archive_fetch(a_, "mappe/foglio2.tif", d, &date, &origin), kArchiveMissing);

  const std::string outside = (root_ / "seq" / "segreto").string();
  for (const std::string& bad : {std::string("../seq/segreto"), std::string("mappe/../../seq/segreto"),
                                 std::string("..\\seq\\segreto"), outside, std::string("C:segreto")}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(archive_fetch(a_, bad, d, &date, &origin), kArchiveBadName);
    EXPECT_TRUE(d.content.empty());
  }
}

TEST_F(ArchiveTest, EmptyContentKeepsTheRestOfTheRequest) {
  // put_file of an empty file writes the null marker alone.
  fs::path empty = root_ / "vuoto.bin";
  spit(empty, "");
  bin_store r(1);
  r.put_string("vuoto.bin");
  r.put_file(empty.string());
  r.put_string("nota");
  r.put_marker(0);
  int32_t n = 0;
  ASSERT_EQ(archive_store(a_, r, n, "O"), kArchiveOk);
  archive_data d;
  std::string name, date, origin;
  ASSERT_EQ(archive_fetch_data(a_, n, d, &name, &date, &origin), kArchiveOk);
  EXPECT_EQ(name, "vuoto.bin");
  EXPECT_TRUE(d.content.empty());
  EXPECT_EQ(bytes_text(d.block1), "nota");
}

TEST_F(ArchiveTest, ProcessesStoringAtOnceGetDistinctNumbers) {
  constexpr int kChildren = 6, kEach = 8;
  std::vector<int64_t> pids;
  for (int c = 0; c < kChildren; ++c) {
    int64_t pid = platform::fork_process([&, c] {
      std::ofstream log(root_ / ("child" + std::to_string(c)));
      int status = 0;
      for (int i = 0; i < kEach; ++i) {
        std::string name = "c" + std::to_string(c) + "_" + std::to_string(i) + ".jpg";
        std::string content = name + std::string(100 + c * 10 + i, char('a' + c));
        int32_t code = kArchiveNoNumber;
        // The lock is tried three times only; a busy moment is tried again.
        for (int attempt = 0; attempt < 20 && code == kArchiveNoNumber; ++attempt) {
          bin_store r = archive_request(name, content);
          int32_t n = 0;
          code = archive_store(a_, r, n, "proc" + std::to_string(c));
          if (code == kArchiveOk) log << n << ' ' << name << '\n';
        }
        if (code != kArchiveOk) status = 1;
      }
      log.close();
      return status;
    });
    ASSERT_GE(pid, 0);
    pids.push_back(pid);
  }
  for (int64_t pid : pids) EXPECT_EQ(platform::wait_process(pid), 0);

  std::set<int32_t> numbers;
  for (int c = 0; c < kChildren; ++c) {
    std::ifstream log(root_ / ("child" + std::to_string(c)));
    int32_t n;
    std::string name;
    int count = 0;
    while (log >> n >> name) {
      ++count;
      EXPECT_TRUE(numbers.insert(n).second) << "number " << n << " given twice";
      archive_data d;
      std::string stored, date, origin;
      ASSERT_EQ(archive_fetch_data(a_, n, d, &stored, &date, &origin), kArchiveOk);
      const std::string content = bytes_text(d.content);
      EXPECT_EQ(stored, name);
      EXPECT_EQ(content.substr(0, name.size()), name);
      EXPECT_EQ(origin, "proc" + std::to_string(c));
      EXPECT_EQ(date.size(), 14u);
      // Size and checksum as recorded.
      std::string info = slurp(root_ / "store" / ("inf" + std::to_string(n) + ".dat"));
      ASSERT_GT(info.size(), 6 + name.size() + 8);
      EXPECT_EQ(info.substr(6 + name.size(), 8),
                le32(uint32_t(content.size())) + le32(crc_of(content)));
    }
    EXPECT_EQ(count, kEach);
  }
  // Every number from 1 on, none skipped, and the sequence holds the last.
  EXPECT_EQ(numbers.size(), size_t(kChildren * kEach));
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), kChildren * kEach);
  EXPECT_EQ(slurp(root_ / "seq" / "fileIdSequence.dat"), std::to_string(kChildren * kEach));
}

}  // namespace
}  // namespace velmo
