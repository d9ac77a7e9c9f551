// The phrase file of a test on the device.
#include "phrase_fixture.h"
#include <gtest/gtest.h>
#include "phrasedisk.h"
#include "wrentest.h"

namespace pf {

static const wchar_t kPath[] = L"C:\\phrases-test.phr";
// The file the test has open: its changes are put in place before the file is read.
static PhraseDisk *gOpen = nullptr;
struct TestDisk : PhraseDisk {
    ~TestDisk() override {
        if (gOpen == this)
            gOpen = nullptr;
    }
};

void Write(const std::string &bytes) {
    ASSERT_TRUE(wt::WriteFileBytes(kPath, bytes));
}

std::string Read() {
    if (gOpen)
        PhraseDiskSave(gOpen);
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(kPath, &bytes));
    return bytes;
}

std::unique_ptr<PhraseIo> OpenFile() {
    std::unique_ptr<PhraseDisk> disk(new TestDisk);
    EXPECT_TRUE(PhraseDiskOpen(disk.get(), kPath));
    gOpen = disk.get();
    return std::unique_ptr<PhraseIo>(disk.release());
}

} // namespace pf
