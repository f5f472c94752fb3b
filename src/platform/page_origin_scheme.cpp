/*
 * Serves the velmora scheme to WebKit. register_page_origin installs answer_request as the
 * scheme's handler, with the PageOriginSource as its data, so that source has to outlive the
 * context. Each request's path is looked up through serve_request in the embedded table. answer
 * then wraps the served file in a GBytes that owns it, streams it out with status 200,
 * Content-Type and Content-Length, and finishes the request. A missing start page or a throw
 * finishes the request with an error instead, and the observer is marked before and after each
 * request.
 */
#include "platform/page_origin_scheme.hpp"

#include <memory>
#include <string>

#include "platform/page_origin.hpp"
#include "platform/exception_text.hpp"

namespace velmora::platform {
namespace {

// Ends the request as a failed one, with a G_IO_ERROR of `code` carrying `text`.
void refuse(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* text) {
    GError* error = g_error_new_literal(G_IO_ERROR, code, text);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void answer(WebKitURISchemeRequest* request, const PageOriginSource& source) {
    auto served = serve_request(*source.table, webkit_uri_scheme_request_get_path(request));
    // With no file to serve, the request ends as NOT_FOUND and none of the response below is
    // built.
    if (!served) return refuse(request, G_IO_ERROR_NOT_FOUND, "The interface is not built into this program");
    // The buffer is freed once WebKit has read the answer.
    auto owned = std::make_unique<ServedFile>(std::move(*served));
    // Size, type and data pointer are taken before release() hands the ServedFile to the GBytes. A
    // moved vector keeps its heap buffer, so the pointer stays valid for as long as the ServedFile
    // lives.
    const gsize size = owned->bytes.size();
    const std::string type = owned->content_type;
    const guint8* bytes = owned->bytes.data();
    // The free function rebuilds a unique_ptr from the user data and drops it at once. That
    // deletes the ServedFile and its bytes when the last reference to the GBytes goes.
    GBytes* body = g_bytes_new_with_free_func(bytes, size, [](gpointer file) { std::unique_ptr<ServedFile>(static_cast<ServedFile*>(file)); },
                                              owned.release());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    // The memory stream holds its own reference to the bytes, so this one is dropped here.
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
}

// A WebKit callback: nothing may be thrown through it.
void answer_request(WebKitURISchemeRequest* request, gpointer data) {
    // The data is the PageOriginSource given at registration; its observer is dereferenced
    // unchecked, so it must be set.
    const auto& source = *static_cast<const PageOriginSource*>(data);
    const gchar* path = webkit_uri_scheme_request_get_path(request);
    try {
        source.observer->mark("serve:", path);
        answer(request, source);
    } catch (...) {
        // Everything that can throw comes before the request is finished.
        log_failure("A file of the interface could not be served", current_exception_cause());
        return refuse(request, G_IO_ERROR_FAILED, "The file could not be served");
    }
    // The second mark has its own try, so a throw from it can never reach refuse and finish a
    // request that answer already finished.
    try {
        source.observer->mark("served:", path);
    } catch (...) {
        // A measurement's mark is not worth a failure.
    }
}

}  // namespace

void register_page_origin(WebKitWebContext* web_context, const PageOriginSource& source) {
    // WebKit keeps the source's address as callback data with no destroy function; the source is
    // never copied or freed by the context.
    webkit_web_context_register_uri_scheme(web_context, std::string(page_scheme).c_str(), answer_request,
                                           const_cast<PageOriginSource*>(&source), nullptr);
    // Storage, fetch and module scripts treat the origin like an ordinary web origin.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(page_scheme).c_str());
}

}  // namespace velmora::platform
