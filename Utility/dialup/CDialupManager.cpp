#include "dialup/CDialupManager.h"

#include "dialup/DialupResults.h"

int CDialupManager::Initialize(const char* storePath, const char* phonebookPath,
                               const char* modemName, int anyDevice) {
    monitor_.SetAnyDevice(anyDevice != 0);
    (void)store_.Initialize(storePath, phonebookPath, modemName);
    return DialupResult::Success;
}
