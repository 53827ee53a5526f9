/*
 * Talks to the X server over an xcb connection separate from Qt's, so tests see windows as another
 * client would. Each query sends a request and blocks on its reply, and the Reply wrapper frees
 * that reply on every return path. Window properties and the close message both name atoms, which
 * Atom looks up first. A failed connect leaves the pointer null, and Connected() reports that.
 */
#include "tests/x11/x_client.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb hands back replies allocated with malloc, so std::free releases them.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

XClient::XClient() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, and that object must still be
    // disconnected.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
}

XClient::~XClient() {
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
    }
}

// With only_if_exists set to 0, the server creates an unknown name. An error reply gives
// XCB_ATOM_NONE.
xcb_atom_t XClient::Atom(const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::string> XClient::Property(xcb_window_t window, const char* name) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    // The value is read up to 1024 32-bit units, which is 4096 bytes. A type of NONE means the
    // window lacks the property.
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(bytes, bytes + length);
}

bool XClient::ListsProtocol(xcb_window_t window, const char* protocol) {
    const std::optional<std::string> protocols = Property(window, "WM_PROTOCOLS");
    if (!protocols) {
        return false;
    }
    const xcb_atom_t wanted = Atom(protocol);
    // WM_PROTOCOLS holds 4-byte atoms, so 8 bytes are read as atoms at offsets 0 and 4. A trailing
    // partial atom is skipped.
    for (size_t at = 0; at + sizeof(xcb_atom_t) <= protocols->size(); at += sizeof(xcb_atom_t)) {
        xcb_atom_t atom;
        std::memcpy(&atom, protocols->data() + at, sizeof atom);
        if (atom == wanted) {
            return true;
        }
    }
    return false;
}

bool XClient::IsViewable(xcb_window_t window) {
    const Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Viewable means the window and all its ancestors are mapped. An error reply counts as not
    // viewable.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

void XClient::RequestClose(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    // No reply follows a send, so the flush is what puts the message on the wire.
    xcb_flush(m_connection);
}
