#pragma once
// The phonebook side of the dial-up manager: device choice, entry names, and creating, changing,
// renaming, deleting and listing the entries of the private phonebook. Every call goes to the
// private phonebook at PhonebookPath, never to any other. Results: DialupResults.h and the
// remote access layer's numbers (platform/RasResults.h), passed through unchanged.
#include <string>
#include <vector>

#include "dialup/CRasConnection.h"

// Its fields AnyDevice (non-zero: the monitor watches connections over any device),
// PhonebookPath (empty until configured) and ModemName (the RAS device written into new entries)
// are declared with the connection side (CRasConnection), which reads them too.
class CRasDialup : public CRasConnection {
public:
    CRasDialup() = default;
    ~CRasDialup() override = default;
    // Pause between the listing attempts of EnumPhonebookEntries.
    int EnumRetryDelayMs = 200;

    [[nodiscard]] int Configure(int anyDevice, const char* phonebookPath, const char* modemName);
    [[nodiscard]] int SetPhonebookPath(const char* path);  // null clears
    [[nodiscard]] int SetModemName(const char* name);      // null clears
    [[nodiscard]] int SelectModem(int acceptOtherModems);

    [[nodiscard]] int ValidateEntryName(const std::string& name, bool checkCharacters);
    [[nodiscard]] int CreatePhonebookEntry(const std::string& name, const std::string& user,
                                           const std::string& password, const std::string& phone);
    [[nodiscard]] int SetEntryPhoneNumber(const std::string& name, const std::string& phone);
    [[nodiscard]] int GetEntryPhoneNumber(const std::string& name, std::string& phone);
    [[nodiscard]] int SetDialCredentials(const std::string& name, const std::string& user,
                                         const std::string& password);
    [[nodiscard]] int GetPhonebookEntry(const std::string& name, std::string& user,
                                        std::string& password, std::string& phone);
    // slotNumber: the PDP context 1 to 10, or 0 or negative for none; device null: ModemName.
    [[nodiscard]] int RepairEntry(const std::string& name, int slotNumber, const char* device);
    [[nodiscard]] int RenamePhonebookEntry(const std::string& oldName, const std::string& newName);
    [[nodiscard]] int DeletePhonebookEntry(const std::string& name);
    int DeleteAllPhonebookEntries();
    int EnumPhonebookEntries(std::vector<std::string>& names);
    [[nodiscard]] int DisableNetBindings(const std::string& name);
};
