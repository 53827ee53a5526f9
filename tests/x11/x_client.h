// A connection of its own to the test's X server, as a window manager has one: it reads
// what the server holds for a window and sends the window a manager's requests.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>

class XClient {
public:
    XClient(); // on $DISPLAY
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return m_connection != nullptr; }

    // The bytes of a window's property; none when the window does not have it.
    std::optional<std::string> Property(xcb_window_t window, const char* name);
    // WM_PROTOCOLS lists the protocol, so a manager may use it rather than kill the client.
    bool ListsProtocol(xcb_window_t window, const char* protocol);
    bool IsViewable(xcb_window_t window);
    // The close request of the ICCCM, as a manager sends it for its close button.
    void RequestClose(xcb_window_t window);

private:
    xcb_atom_t Atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
};
