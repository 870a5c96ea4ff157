#pragma once
// What the card and the power controllers need of the connection side, the connection
// controller's (through ConnectionSides).
class ConnectionSide {
public:
    virtual ~ConnectionSide() = default;

    // The card went while a connection is up or being dialled: the connection's end, when it
    // comes, leaves the window in NoCard.
    virtual void OnCardGoneWhileConnected() = 0;
    // The session ends: a connection of the utility's own is recorded once, with now as its
    // end, and hung up at once without a dialog; another program's is left alone.
    virtual void EndSession() = 0;
    // The program ends: the refresh and the connection monitor stop, and a connection that
    // ended without its end being reported yet is recorded.
    virtual void CloseForQuit() = 0;
};
