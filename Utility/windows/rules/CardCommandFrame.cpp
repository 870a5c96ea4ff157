#include "windows/rules/CardCommandFrame.h"

#include "cardlink/CCardModem.h"
#include "windows/rules/CardPreparation.h"

bool RunCardCommand(CCardPreparation& prep, cardlink::CCardModem& modem,
                    const MainWindowState& state, const std::function<void()>& work) {
    if (!prep.InitialiseCard()) {
        (void)modem.ClosePort();  // closed either way
        return false;
    }
    work();
    if (state.m_state != SignalWatch) (void)modem.ClosePort();  // closed either way
    return true;
}
