#include "dialup/CDialupManager.h"

#include "dialup/DialupResults.h"

int CDialupManager::Initialize(const char* storePath, const char* phonebookPath,
                               const char* modemName, int acceptOtherModems) {
    monitor_.SetAnyDevice(acceptOtherModems != 0);
    // Always 0: what went wrong stays in the store, where StoreProblem reads it.
    (void)store_.Initialize(storePath, phonebookPath, modemName);
    return DialupResult::Success;
}
