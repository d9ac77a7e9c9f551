// The host build's half of the button file's test fixtures: there is no device, so the tests
// run on files in memory only and the test host keeps the positions value in memory.
#include <string.h>
#include "btn_fixture.h"

static std::string g_positions;
static bool g_stored;

std::vector<bool> FileKinds() {
    return {false};
}

void OpenDeviceFile(TestFile *) {
    ADD_FAILURE() << "no device file on the host";
}

void CloseDeviceFile(TestFile *) {}

// As a registry value: a read without room gives the size; 2 when there is no value, 234
// when the room is too small.
long TestPositionsValue(void *, int mode, void *data, uint32_t *bytes) {
    if (mode == BTN_REG_WRITE) {
        g_positions.assign((const char *)data, *bytes);
        g_stored = true;
        return 0;
    }
    if (!g_stored)
        return 2;
    if (mode == BTN_REG_DELETE) {
        g_stored = false;
        g_positions.clear();
        return 0;
    }
    uint32_t room = *bytes;
    *bytes = (uint32_t)g_positions.size();
    if (!data)
        return 0;
    if (room < g_positions.size())
        return 234;
    memcpy(data, g_positions.data(), g_positions.size());
    return 0;
}

void ForgetStoredPositions() {
    g_stored = false;
    g_positions.clear();
}

bool StoredPositions(std::string *bytes) {
    *bytes = g_positions;
    return g_stored;
}
