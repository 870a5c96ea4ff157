#pragma once
// The private phonebook of the dial-up side: device choice, entry names, and creating, changing,
// renaming, deleting and listing its entries. Every call goes to the private phonebook at Path(),
// never to any other. Results: DialupResults.h and the remote access layer's numbers
// (platform/ppp/RasResults.h), passed through unchanged.
#include <string>
#include <vector>

class Phonebook {
public:
    // The phonebook file (empty until configured) and the RAS device written into new entries.
    const std::string& Path() const { return path_; }
    const std::string& ModemName() const { return modemName_; }

    [[nodiscard]] int Configure(const char* phonebookPath, const char* modemName);
    [[nodiscard]] int SetModemName(const char* name);  // null clears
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
    // A listing that fails is tried again a few times, pausing between the attempts.
    int EnumPhonebookEntries(std::vector<std::string>& names);

private:
    [[nodiscard]] int DisableNetBindings(const std::string& name);

    std::string path_;
    std::string modemName_;
};
