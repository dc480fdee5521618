// The stand-in's WebView2 objects: what the program calls is recorded, and
// the events the scenario plays are fired at the handlers the program
// registered. Each object does only what the scenario needs of it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform/windows/webview2_api.h"
#include "tests/windows/standin/com_object.h"

namespace standin {

// Owns at most one reference and releases it at the end. The raw constructor suits a fresh object,
// whose count starts at 1; held() suits a borrowed pointer, because it adds a reference first.
// Mixing them up either leaks the object or deletes it too early.
template <typename T>
struct Ref {  // a held COM reference
  T* p = nullptr;
  Ref() = default;
  explicit Ref(T* raw) : p(raw) {}  // takes over the reference
  // Declaring this copy constructor means there is no implicit move, so std::move on a Ref also
  // copies: one reference is added here and one released when the source goes.
  Ref(const Ref& o) : p(o.p) { if (p) p->AddRef(); }
  Ref& operator=(const Ref& o) {
    // The new reference is taken before the old one is dropped. In the other order, assigning a
    // Ref to itself at a count of 1 would delete the object while it is still in use.
    if (o.p) o.p->AddRef();
    if (p) p->Release();
    p = o.p;
    return *this;
  }
  ~Ref() { if (p) p->Release(); }
  // There is no null check, so test the Ref first wherever it may be empty.
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
  static Ref held(T* raw) {
    if (raw) raw->AddRef();
    return Ref(raw);
  }
};

// Nothing waits on this object; it only notes that Complete was called. The event arguments that
// handed it out keep their own Ref, so the flag can still be read after the program has released
// its reference.
class Deferral final : public Object<ICoreWebView2Deferral> {
 public:
  Deferral() : Object({IID_ICoreWebView2Deferral}) {}
  bool completed = false;
  HRESULT STDMETHODCALLTYPE Complete() override {
    completed = true;
    return S_OK;
  }
};

class Settings final : public Object<ICoreWebView2Settings3> {
 public:
  Settings() : Object({IID_ICoreWebView2Settings, IID_ICoreWebView2Settings2, IID_ICoreWebView2Settings3}) {}
  // A setting the program did not touch has no entry, which tells it apart from one set to FALSE.
  std::map<std::string, BOOL> put;
  HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL v) override { return set("scriptDialogs", v); }
  HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL v) override { return set("statusBar", v); }
  HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL v) override { return set("contextMenus", v); }
  HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL v) override { return set("acceleratorKeys", v); }

 private:
  HRESULT set(const char* name, BOOL v) {
    put[name] = v;
    return S_OK;
  }
};

// Filled by Environment::CreateWebResourceResponse. The fields are public, so what the program
// answered can be read without going through COM.
class Response final : public Object<ICoreWebView2WebResourceResponse> {
 public:
  Response() : Object({IID_ICoreWebView2WebResourceResponse}) {}
  std::string body;  // the stream's bytes, read at creation
  int status = 0;
  std::wstring reason, headers;
};

class Request final : public Object<ICoreWebView2WebResourceRequest> {
 public:
  explicit Request(std::wstring uri) : Object({IID_ICoreWebView2WebResourceRequest}), uri_(std::move(uri)) {}
  // Each call allocates a new copy, which the caller has to free; the stored address stays as it
  // is.
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = coTaskText(uri_);
    return S_OK;
  }

 private:
  std::wstring uri_;
};

class ResourceRequested final : public Object<ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  // The new Request starts with a count of 1, which request_ takes over without adding another.
  explicit ResourceRequested(std::wstring uri)
      : Object({IID_ICoreWebView2WebResourceRequestedEventArgs}), request_(new Request(std::move(uri))) {}
  Ref<Response> response;
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** out) override {
    // COM out parameters carry a reference the caller must release. Without this AddRef, the
    // caller's Release would use up the one request_ holds. The other getters that hand out a
    // stored object do the same.
    request_->AddRef();
    *out = request_.p;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* r) override {
    // The cast is valid only for a Response made by Environment here, not for another
    // implementation of the interface. Null is accepted and clears the response; a later call
    // replaces an earlier one.
    response = Ref<Response>::held(static_cast<Response*>(r));
    return S_OK;
  }

 private:
  Ref<Request> request_;
};

// A page's File, as the runtime hands it over: its path on the system.
class File final : public Object<ICoreWebView2File> {
 public:
  explicit File(std::wstring path) : Object({IID_ICoreWebView2File}), path_(std::move(path)) {}
  // The path is handed out exactly as given to the constructor, with no check that such a file
  // exists.
  HRESULT STDMETHODCALLTYPE get_Path(LPWSTR* out) override {
    *out = coTaskText(path_);
    return S_OK;
  }

 private:
  std::wstring path_;
};

// An object posted beside a message that is no File (as a later runtime's
// file system handle would be).
class OtherObject final : public Object<IUnknown> {
 public:
  // With an empty list, QueryInterface answers for IUnknown alone, so asking for ICoreWebView2File
  // gives E_NOINTERFACE.
  OtherObject() : Object({}) {}
};

// The objects a page posted beside its message; an entry may be null.
class ObjectCollection final : public Object<ICoreWebView2ObjectCollectionView> {
 public:
  explicit ObjectCollection(std::vector<Ref<IUnknown>> objects)
      : Object({IID_ICoreWebView2ObjectCollectionView}), objects_(std::move(objects)) {}
  HRESULT STDMETHODCALLTYPE get_Count(UINT32* out) override {
    *out = static_cast<UINT32>(objects_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT32 index, IUnknown** out) override {
    // With two objects the valid indexes are 0 and 1. Beyond them, out is left untouched.
    if (index >= objects_.size()) return E_INVALIDARG;
    *out = objects_[index].p;
    // A null entry still returns S_OK with a null pointer, so the caller has to check the pointer
    // as well as the result.
    if (*out) (*out)->AddRef();
    return S_OK;
  }

 private:
  std::vector<Ref<IUnknown>> objects_;
};

class MessageReceived final : public Object<ICoreWebView2WebMessageReceivedEventArgs2> {
 public:
  // Without objects an empty collection is still made, so get_AdditionalObjects hands out a
  // collection with a count of 0, not null.
  MessageReceived(std::wstring source, std::wstring text, std::vector<Ref<IUnknown>> objects = {})
      : Object({IID_ICoreWebView2WebMessageReceivedEventArgs, IID_ICoreWebView2WebMessageReceivedEventArgs2}),
        source_(std::move(source)), text_(std::move(text)), objects_(new ObjectCollection(std::move(objects))) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* out) override {
    *out = coTaskText(source_);
    return S_OK;
  }
  // Gives the same fixed JSON string whatever the message was; the real text comes only from
  // TryGetWebMessageAsString.
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* out) override {
    *out = coTaskText(L"\"?\"");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* out) override {
    *out = coTaskText(text_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AdditionalObjects(ICoreWebView2ObjectCollectionView** out) override {
    objects_->AddRef();
    *out = objects_.p;
    return S_OK;
  }

 private:
  std::wstring source_, text_;
  Ref<ObjectCollection> objects_;
};

class NewWindowRequested final : public Object<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  explicit NewWindowRequested(std::wstring uri) : Object({IID_ICoreWebView2NewWindowRequestedEventArgs}), uri_(uri) {}
  // Stays FALSE unless the program calls put_Handled, so after the handler has run it shows
  // whether the program took over the request.
  BOOL handled = FALSE;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    *out = coTaskText(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL v) override {
    handled = v;
    return S_OK;
  }

 private:
  std::wstring uri_;
};

class ProcessFailed final : public Object<ICoreWebView2ProcessFailedEventArgs> {
 public:
  explicit ProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : Object({IID_ICoreWebView2ProcessFailedEventArgs}), kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* out) override {
    *out = kind_;
    return S_OK;
  }

 private:
  COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

class NavigationStarting final : public Object<ICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit NavigationStarting(std::wstring uri) : Object({IID_ICoreWebView2NavigationStartingEventArgs}), uri_(uri) {}
  // Only records the program's decision; whoever fires the event has to read it and act on it.
  BOOL cancel = FALSE;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    *out = coTaskText(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL v) override {
    cancel = v;
    return S_OK;
  }

 private:
  std::wstring uri_;
};

class ScriptDialogOpening final : public Object<ICoreWebView2ScriptDialogOpeningEventArgs> {
 public:
  ScriptDialogOpening(COREWEBVIEW2_SCRIPT_DIALOG_KIND kind, std::wstring message, std::wstring defaultText)
      : Object({IID_ICoreWebView2ScriptDialogOpeningEventArgs}), kind_(kind), message_(message), default_(defaultText) {}
  bool accepted = false;
  // Empty means put_ResultText was not called, while an empty string means it was called with
  // empty or null text. That keeps an unanswered prompt apart from one answered with nothing.
  std::optional<std::wstring> result;
  Ref<Deferral> deferral;
  HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_SCRIPT_DIALOG_KIND* out) override {
    *out = kind_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Message(LPWSTR* out) override {
    *out = coTaskText(message_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Accept() override {
    // Accepting only sets the flag. A dialog that is dismissed leaves it false, and a result text
    // may be set without it.
    accepted = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DefaultText(LPWSTR* out) override {
    *out = coTaskText(default_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ResultText(LPCWSTR text) override {
    result = text ? text : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override {
    // The new Deferral starts at 1, owned by the Ref, and the AddRef below makes it 2 for the
    // program. After the program's Release it is back at 1, so completed can still be read. A
    // second call would replace the stored one.
    deferral = Ref<Deferral>(new Deferral);
    deferral->AddRef();
    *out = deferral.p;
    return S_OK;
  }

 private:
  COREWEBVIEW2_SCRIPT_DIALOG_KIND kind_;
  std::wstring message_, default_;
};

class Download final : public Object<ICoreWebView2DownloadOperation> {
 public:
  // The parameter hides the field of the same name: in the initialiser, uri outside the brackets
  // is the field and inside them the parameter.
  explicit Download(std::wstring uri) : Object({IID_ICoreWebView2DownloadOperation}), uri(std::move(uri)) {}
  std::wstring uri, resultPath;
  COREWEBVIEW2_DOWNLOAD_STATE state = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason = COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE;
  std::vector<Ref<ICoreWebView2StateChangedEventHandler>> watchers;
  HRESULT STDMETHODCALLTYPE add_StateChanged(ICoreWebView2StateChangedEventHandler* h, EventRegistrationToken* t) override {
    watchers.push_back(Ref<ICoreWebView2StateChangedEventHandler>::held(h));
    // The token is the handler's position counted from 1: the first gets 1, the second 2.
    if (t) t->value = static_cast<__int64>(watchers.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    *out = coTaskText(uri);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* out) override {
    *out = coTaskText(resultPath);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_DOWNLOAD_STATE* out) override {
    *out = state;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_InterruptReason(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON* out) override {
    *out = reason;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override {
    // Sets the end state without calling the watchers, unlike finish. A test that wants them told
    // has to call finish itself.
    state = COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED;
    reason = COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED;
    return S_OK;
  }
  // The download ends as `end`; its watchers hear of it.
  void finish(COREWEBVIEW2_DOWNLOAD_STATE end, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON why) {
    // State and reason are set before the watchers run, because a handler gets no event arguments
    // and has to ask the download itself for both.
    state = end;
    reason = why;
    // A handler must not add another watcher to this download from inside the call, since the
    // vector could move its storage while this loop walks it.
    for (auto& w : watchers) w->Invoke(this, nullptr);
  }
};

class DownloadStarting final : public Object<ICoreWebView2DownloadStartingEventArgs> {
 public:
  // The caller keeps its own reference to the download, as held() adds one for this object. The
  // suggested path goes only into these arguments; the download's own resultPath stays as it was.
  DownloadStarting(Download* download, std::wstring suggested)
      : Object({IID_ICoreWebView2DownloadStartingEventArgs}), download(Ref<Download>::held(download)),
        resultPath(std::move(suggested)) {}
  Ref<Download> download;
  std::wstring resultPath;
  BOOL cancel = FALSE, handled = FALSE;
  Ref<Deferral> deferral;
  HRESULT STDMETHODCALLTYPE get_DownloadOperation(ICoreWebView2DownloadOperation** out) override {
    download->AddRef();
    *out = download.p;
    return S_OK;
  }
  // Notes the wish only: the download's state does not change here, as it would through
  // Download::Cancel.
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL v) override {
    cancel = v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* out) override {
    *out = coTaskText(resultPath);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) override {
    // The chosen path is stored in both places, so the download's get_ResultFilePath later agrees
    // with what the program set here. Null counts as an empty path.
    resultPath = path ? path : L"";
    download->resultPath = resultPath;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL v) override {
    handled = v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override {
    // As with script dialogs, the Ref keeps one reference and the program gets another, so it can
    // be seen later whether the program completed the deferral.
    deferral = Ref<Deferral>(new Deferral);
    deferral->AddRef();
    *out = deferral.p;
    return S_OK;
  }
};

// What the program registered and called on the web view.
struct Recorded {
  std::wstring navigated, filter, bridgeScript;
  std::vector<std::wstring> posted;  // messages the program posted to the page
  std::vector<std::pair<std::wstring, std::wstring>> devTools;  // method, parameters
  std::optional<COREWEBVIEW2_COLOR> background;
  RECT bounds{};
  bool closed = false;
  Ref<ICoreWebView2WebResourceRequestedEventHandler> onResource;
  Ref<ICoreWebView2WebMessageReceivedEventHandler> onMessage;
  Ref<ICoreWebView2NewWindowRequestedEventHandler> onNewWindow;
  Ref<ICoreWebView2NavigationStartingEventHandler> onNavigation, onFrameNavigation;
  Ref<ICoreWebView2ScriptDialogOpeningEventHandler> onDialog;
  Ref<ICoreWebView2DownloadStartingEventHandler> onDownload;
  Ref<ICoreWebView2ProcessFailedEventHandler> onProcessFailed;
  int navigations = 0;  // how many times the program navigated
};

// Runs `step` from the thread's message queue, later, as the runtime
// completes its asynchronous calls.
void later(std::function<void()> step);

class WebView final : public Object<ICoreWebView2_4> {
 public:
  // The record is kept by reference and shared with the Environment and Controller, so it must
  // outlive all three objects.
  explicit WebView(Recorded& record)
      : Object({IID_ICoreWebView2, IID_ICoreWebView2_2, IID_ICoreWebView2_3, IID_ICoreWebView2_4}), r(record),
        settings(new Settings) {}
  Recorded& r;
  Ref<Settings> settings;

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** out) override {
    settings->AddRef();
    *out = settings.p;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    r.navigated = uri;
    ++r.navigations;
    return S_OK;
  }
  template <typename H>
  static HRESULT keep(Ref<H>& slot, H* h, EventRegistrationToken* t) {
    slot = Ref<H>::held(h);
    if (t) t->value = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return keep(r.onNavigation, h, t);
  }
  HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                        EventRegistrationToken* t) override {
    return keep(r.onFrameNavigation, h, t);
  }
  HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(ICoreWebView2ScriptDialogOpeningEventHandler* h,
                                                    EventRegistrationToken* t) override {
    return keep(r.onDialog, h, t);
  }
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* h,
                                              EventRegistrationToken* t) override {
    return keep(r.onProcessFailed, h, t);
  }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* h) override {
    r.bridgeScript = script;
    auto done = Ref<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>::held(h);
    later([done] { done->Invoke(S_OK, L"1"); });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) override {
    r.posted.emplace_back(text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return keep(r.onMessage, h, t);
  }
  HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(
      LPCWSTR method, LPCWSTR params, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* h) override {
    r.devTools.emplace_back(method, params);
    auto done = Ref<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler>::held(h);
    later([done] { done->Invoke(S_OK, L"{}"); });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return keep(r.onNewWindow, h, t);
  }
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* h,
                                                     EventRegistrationToken* t) override {
    return keep(r.onResource, h, t);
  }
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(const LPCWSTR uri,
                                                          const COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override {
    r.filter = uri;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* h,
                                                 EventRegistrationToken* t) override {
    return keep(r.onDownload, h, t);
  }
};

class Controller final : public Object<ICoreWebView2Controller2> {
 public:
  // The WebView is made together with the controller and writes to the same record, so
  // get_CoreWebView2 hands out the same object each time.
  Controller(Recorded& record, HWND parent)
      : Object({IID_ICoreWebView2Controller, IID_ICoreWebView2Controller2}), r(record), parent(parent),
        webview(new WebView(record)) {}
  Recorded& r;
  HWND parent;
  Ref<WebView> webview;
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
    // Stored as passed, with no window moved or resized; the latest bounds replace the earlier
    // ones.
    r.bounds = bounds;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** out) override {
    webview->AddRef();
    *out = webview.p;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override {
    r.background = color;
    return S_OK;
  }
};

class Environment final : public Object<ICoreWebView2Environment> {
 public:
  explicit Environment(Recorded& record) : Object({IID_ICoreWebView2Environment}), r(record) {}
  Recorded& r;
  Ref<Controller> controller;
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* h) override {
    // The Ref takes over the first reference. Asking for a second controller replaces this one,
    // though a completion still queued keeps its own.
    controller = Ref<Controller>(new Controller(r, parent));
    auto done = Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::held(h);
    // The step captures this copy and not the member, so the controller it reports exists even if
    // the environment has gone or made another by then.
    Ref<Controller> made = controller;
    later([done, made] { done->Invoke(S_OK, made.p); });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** out) override {
    // The first reference goes straight to the caller through out, so there is no AddRef here,
    // unlike in the getters that also keep the object.
    auto* response = new Response;
    response->status = status;
    response->reason = reason ? reason : L"";
    response->headers = headers ? headers : L"";
    // The body is read from the stream's current position, without rewinding. For 100000 bytes,
    // full reads would give 65536 and then 34464. The end may come with a success code, so a count
    // of 0 is what stops the loop. Null content leaves the body empty.
    if (content) {
      char buffer[65536];
      ULONG got = 0;
      while (SUCCEEDED(content->Read(buffer, sizeof buffer, &got)) && got > 0) response->body.append(buffer, got);
    }
    *out = response;
    return S_OK;
  }
};

}  // namespace standin
