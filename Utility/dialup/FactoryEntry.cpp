#include "dialup/FactoryEntry.h"

#include "dialup/CDialupManager.h"
#include "dialup/OperatorSettings.h"
#include "platform/DataFolder.h"

int CreateFactoryEntry(CDialupManager& dialup) {
    return dialup.CreateEntry(0, ZR5KA_OPERATOR_DEFAULT_APN, ZR5KA_OPERATOR_DEFAULT_USER,
                              ZR5KA_OPERATOR_DEFAULT_PASSWORD, ZR5KA_OPERATOR_DEFAULT_PHONE);
}

int EnsureFactoryEntry(CDialupManager& dialup) {
    if (dialup.PhonebookPath.empty() || platform::PathExists(dialup.PhonebookPath)) return 0;
    return CreateFactoryEntry(dialup);
}
