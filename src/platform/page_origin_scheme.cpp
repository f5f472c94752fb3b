#include "platform/page_origin_scheme.hpp"

#include <memory>
#include <string>

#include "platform/page_origin.hpp"
#include "platform/startup_probe.hpp"

namespace velmora::platform {
namespace {

void answer_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& table = *static_cast<const context::AssetTable*>(data);
    startup_mark("serve:", webkit_uri_scheme_request_get_path(request));
    auto served = serve_request(table, webkit_uri_scheme_request_get_path(request));
    if (!served) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "The interface is not built into this program");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // The buffer is freed once WebKit has read the answer.
    auto owned = std::make_unique<ServedFile>(std::move(*served));
    const gsize size = owned->bytes.size();
    const std::string type = owned->content_type;
    const guint8* bytes = owned->bytes.data();
    GBytes* body = g_bytes_new_with_free_func(bytes, size, [](gpointer file) { std::unique_ptr<ServedFile>(static_cast<ServedFile*>(file)); },
                                              owned.release());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    g_bytes_unref(body);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    soup_message_headers_append(headers, "Content-Length", std::to_string(size).c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    startup_mark("served:", webkit_uri_scheme_request_get_path(request));
}

}  // namespace

void register_page_origin(WebKitWebContext* web_context, const context::AssetTable& table) {
    webkit_web_context_register_uri_scheme(web_context, std::string(page_scheme).c_str(), answer_request,
                                           const_cast<context::AssetTable*>(&table), nullptr);
    // Storage, fetch and module scripts treat the origin like an ordinary web origin.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(page_scheme).c_str());
}

}  // namespace velmora::platform
