#include "dialup/CDialupManager.h"

void CDialupManager::Initialize(const char* storePath, const char* phonebookPath,
                                const char* modemName, int acceptOtherModems) {
    monitor_.SetAnyDevice(acceptOtherModems != 0);
    // What went wrong stays in the store, where StoreProblem reads it.
    (void)store_.Initialize(storePath, phonebookPath, modemName);
}
