// The phrase file of a test on the device.
#include "phrase_fixture.h"
#include <gtest/gtest.h>
#include "phrasedisk.h"
#include "wrentest.h"

namespace pf {

static const wchar_t kPath[] = L"C:\\phrases-test.phr";

void Write(const std::string &bytes) {
    ASSERT_TRUE(wt::WriteFileBytes(kPath, bytes));
}

std::string Read() {
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(kPath, &bytes));
    return bytes;
}

std::unique_ptr<PhraseIo> OpenFile() {
    std::unique_ptr<PhraseDisk> disk(new PhraseDisk);
    EXPECT_TRUE(PhraseDiskOpen(disk.get(), kPath));
    return std::unique_ptr<PhraseIo>(disk.release());
}

} // namespace pf
