// list_printers on Windows: Get-Printer through PowerShell, run without a window.
#include <windows.h>

#include <string>
#include <vector>

#include "printer/spooling/spooler.hpp"
#include "printer/spooling/windows/powershell_output.hpp"
#include "printer/spooling/windows/wide_text.hpp"

namespace velmora::printer {

namespace {

// Owns one Windows handle and closes it on reset or destruction. Both null and
// INVALID_HANDLE_VALUE count as empty.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    // Hands the slot to a call that fills it. Whatever the slot held before is not closed, so use
    // this only on an empty Handle.
    HANDLE* out() { return &handle_; }
    void reset() {
        if (handle_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// Reads until ReadFile fails or returns zero bytes, which on a pipe happens once every write end
// is closed.
std::string read_all(HANDLE pipe) {
    std::string out;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    return out;
}

// Standard error is drained so PowerShell never blocks on a full pipe; its text is not used.
DWORD WINAPI drain(void* pipe) {
    read_all(static_cast<HANDLE>(pipe));
    return 0;
}

Failure not_started() { return fail("Failed to execute PowerShell: " + windows::system_error_text(GetLastError())); }

}  // namespace

Result<std::vector<PrinterInfo>> list_printers() {
    // Handles made with these attributes can be inherited, which the child needs for its standard
    // handles.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle out_read, out_write, err_read, err_write;
    if (!CreatePipe(out_read.out(), out_write.out(), &inherit, 0) ||
        !CreatePipe(err_read.out(), err_write.out(), &inherit, 0)) {
        return not_started();
    }
    // The read ends are made non-inheritable, so the child receives only the write ends and the
    // NUL input.
    SetHandleInformation(out_read.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read.get(), HANDLE_FLAG_INHERIT, 0);
    // Standard input comes from NUL, so PowerShell reads end of input at once rather than this
    // process's input.
    Handle no_input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = no_input.get();
    startup.hStdOutput = out_write.get();
    startup.hStdError = err_write.get();

    std::wstring command = windows::widen(
        windows_command_line({"powershell", "-NoProfile", "-Command", std::string(powershell_printer_script)}));
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process)) {
        return not_started();
    }
    Handle process_handle(process.hProcess);
    Handle thread_handle(process.hThread);
    // Our copies of the write ends must go, or the reads below never see the end of the pipes.
    out_write.reset();
    err_write.reset();
    no_input.reset();

    // Standard error is read on a second thread while this thread reads standard output, so
    // neither pipe is left unread while the other is awaited.
    Handle err_reader(CreateThread(nullptr, 0, drain, err_read.get(), 0, nullptr));
    const std::string output = read_all(out_read.get());
    if (err_reader.get()) {
        WaitForSingleObject(err_reader.get(), INFINITE);
    } else {
        read_all(err_read.get());
    }
    // The process is awaited only after both pipes have ended, so the exit code read next is
    // final.
    WaitForSingleObject(process_handle.get(), INFINITE);
    // Starts at 1 so that a failed GetExitCodeProcess reads as a failed command.
    DWORD exit_code = 1;
    GetExitCodeProcess(process_handle.get(), &exit_code);
    if (exit_code != 0) return fail("PowerShell command failed");
    return parse_powershell_printers(output);
}

}  // namespace velmora::printer
