#pragma once
// How other parts of the virtual card plug in (device announcing, a PPP peer, ...): each adds a
// SimExtension from its own file with a static SimExtensionRegistration. Every member is
// optional. Every .cpp file of this folder is built into the program. For example:
//
//   namespace {
//   cardsim::SimExtensionRegistration hangup({
//       .name = "ppp",
//       .usage = "hangup",
//       .control = [](cardsim::SimServices& sim, const std::string& line, std::string& reply) {
//           if (line != "hangup") return false;
//           sim.HandOverLine(false);
//           sim.Send("\r\nNO CARRIER\r\n");
//           reply = "OK";
//           return true;
//       },
//   });
//   }  // namespace
#include <functional>
#include <string>
#include <vector>

namespace cardsim {

class CardModel;

// What an extension may use of the running card.
class SimServices {
public:
    virtual ~SimServices() = default;
    virtual bool Present() const = 0;                // the port exists (not removed)
    virtual const std::string& PtyPath() const = 0;  // "" while removed
    virtual const std::string& LinkPath() const = 0;
    virtual int MasterFd() const = 0;  // -1 while removed
    virtual CardModel& Model() = 0;
    virtual bool Remove(std::string& error) = 0;
    virtual bool Insert(std::string& error) = 0;
    // While handed over (a data call), the card stops reading AT commands from the line.
    virtual void HandOverLine(bool handedOver) = 0;
    // Sends bytes to the user of the port, after what is already queued.
    virtual void Send(const std::string& bytes) = 0;
};

struct SimExtension {
    const char* name = "";
    const char* usage = "";  // lines for --help
    // Takes the option at argv[i]: the number of arguments used, 0 when not its own, -1 when bad.
    std::function<int(int argc, char** argv, int i)> parseOption{};
    // After the options, before the port exists; false ends the program.
    std::function<bool(SimServices&, std::string& error)> start{};
    std::function<void(SimServices&)> portUp{};    // the port was created (start, insert)
    std::function<void(SimServices&)> portDown{};  // the port is about to go (remove, fault, exit)
    // A control line ("eject", "hangup", ...): true when handled, with the reply line.
    std::function<bool(SimServices&, const std::string& line, std::string& reply)> control{};
    // ATD*99***n# on a defined context: the final result ("CONNECT" hands the line over).
    std::function<bool(SimServices&, int contextId, const std::string& apn, std::string& result)>
        dial{};
    std::function<void(SimServices&)> tick{};  // at least every 100 ms
};

class SimExtensionRegistration {
public:
    explicit SimExtensionRegistration(SimExtension extension);
};

std::vector<SimExtension>& SimExtensions();

}  // namespace cardsim
