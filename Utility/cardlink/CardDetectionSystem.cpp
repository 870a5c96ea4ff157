// FindCardPort and EjectCard on the system's services.
#include "cardlink/CardDetection.h"
#include "cardlink/OsClass.h"

// Fills all five services, which is required: the search and eject functions call them without a
// check, and calling an empty std::function throws. The set is built anew for each call and holds
// no state.
CardDeviceServices SystemCardDeviceServices() {
    CardDeviceServices s;
    s.osClass = [] { return GetOsClass(); };
    s.modemPorts = platform::EnumerateModemPorts;
    s.hostControllers = platform::EnumerateUsbHostControllers;
    s.nodeStatus = platform::GetDevNodeStatus;
    s.requestEject = platform::RequestDeviceEject;
    return s;
}

CardPortSearch FindCardPort(bool acceptOtherModems) {
    return FindCardPortWith(SystemCardDeviceServices(), acceptOtherModems);
}

EjectResult EjectCard(bool acceptOtherModems) {
    return EjectCardWith(SystemCardDeviceServices(), acceptOtherModems);
}
