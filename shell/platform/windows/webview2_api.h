// The WebView2 interfaces, ids and types the Windows back end uses, declared
// here for compilers without Microsoft's SDK (mingw-w64). They are facts of
// Microsoft's published COM interface: each interface's id, and its vtable
// in order, every method in its slot. A method the program neither calls nor
// implements keeps its slot as a placeholder named after it
// (VOSTREL_WV2_UNUSED); a base interface is declared whole, since an
// interface derived from it starts where it ends. Interfaces are immutable
// once published, so these stay true for every runtime that has them.
// scripts/check_webview2_header.py holds this file to Microsoft's WebView2.h.
//
// The stand-in runtime of the tests implements the same declarations.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <eventtoken.h>  // EventRegistrationToken, as WebView2.h takes it
#include <objidl.h>
#include <unknwn.h>

// An interface's id, as IID_Name and as __uuidof(Name) (ComPtr::As asks for it).
#define VOSTREL_WV2_IID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  struct name;                                                            \
  inline constexpr IID IID_##name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}; \
  __CRT_UUID_DECL(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)

// A slot the program does not use: called, it answers "not implemented".
#define VOSTREL_WV2_UNUSED(method) \
  virtual HRESULT STDMETHODCALLTYPE unused_##method() { return E_NOTIMPL; }


// Passed by value to put_DefaultBackgroundColor, so both the size of four bytes and the field
// order are part of the call. Alpha comes first: opaque red is {255, 255, 0, 0}. A Win32 COLORREF
// keeps red in its lowest byte and has no alpha, so it has to be taken apart field by field, not
// copied over.
typedef struct COREWEBVIEW2_COLOR {
  BYTE A;
  BYTE R;
  BYTE G;
  BYTE B;
} COREWEBVIEW2_COLOR;

// The fixed int type keeps the argument four bytes wide whatever the compiler would choose for so
// small an enum.
enum COREWEBVIEW2_MOVE_FOCUS_REASON : int {
  COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0,
};

enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT : int {
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0,
};

// The runtime writes this through the pointer given to get_Kind. With the underlying type fixed as
// int, a value without a name here is still legal to hold, so code that switches on the kind needs
// a path for one it does not know.
enum COREWEBVIEW2_SCRIPT_DIALOG_KIND : int {
  COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT = 0,
  COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM = 1,
  COREWEBVIEW2_SCRIPT_DIALOG_KIND_PROMPT = 2,
  COREWEBVIEW2_SCRIPT_DIALOG_KIND_BEFOREUNLOAD = 3,
};

enum COREWEBVIEW2_PROCESS_FAILED_KIND : int {
  COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED = 0,
  COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED = 1,
  COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE = 2,
};

// The StateChanged event does not carry the new state; its handler reads it with get_State on the
// sender. IN_PROGRESS can be seen there too, so a handler must not take the event itself as the
// end of the download.
enum COREWEBVIEW2_DOWNLOAD_STATE : int {
  COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS = 0,
  COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED = 1,
  COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED = 2,
};

// The list has gaps, from 5 to 8 and from 8 to 26, so the explicit numbers matter: without its "=
// 8" the policy reason would become 6 and no longer match what the runtime reports. Reasons
// outside the list can arrive and need a general answer.
enum COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON : int {
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE = 0,
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_FAILED = 1,
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_ACCESS_DENIED = 2,
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE = 3,
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_NAME_TOO_LONG = 4,
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_TOO_LARGE = 5,
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_BLOCKED_BY_POLICY = 8,
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED = 26,
};

VOSTREL_WV2_IID(ICoreWebView2, 0x76eceacb, 0x0462, 0x4d94, 0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e);
VOSTREL_WV2_IID(ICoreWebView2_2, 0x9e8f0cf8, 0xe670, 0x4b5e, 0xb2, 0xbc, 0x73, 0xe0, 0x61, 0xe3, 0x18, 0x4c);
VOSTREL_WV2_IID(ICoreWebView2_3, 0xa0d6df20, 0x3b92, 0x416d, 0xaa, 0x0c, 0x43, 0x7a, 0x9c, 0x72, 0x78, 0x57);
VOSTREL_WV2_IID(ICoreWebView2_4, 0x20d02d59, 0x6df2, 0x42dc, 0xbd, 0x06, 0xf9, 0x8a, 0x69, 0x4b, 0x13, 0x02);
VOSTREL_WV2_IID(ICoreWebView2Environment, 0xb96d755e, 0x0319, 0x4e92, 0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc);
VOSTREL_WV2_IID(ICoreWebView2Controller, 0x4d00c0d1, 0x9434, 0x4eb6, 0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f);
VOSTREL_WV2_IID(ICoreWebView2Controller2, 0xc979903e, 0xd4ca, 0x4228, 0x92, 0xeb, 0x47, 0xee, 0x3f, 0xa9, 0x6e, 0xab);
VOSTREL_WV2_IID(ICoreWebView2Settings, 0xe562e4f0, 0xd7fa, 0x43ac, 0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00);
VOSTREL_WV2_IID(ICoreWebView2Settings2, 0xee9a0f68, 0xf46c, 0x4e32, 0xac, 0x23, 0xef, 0x8c, 0xac, 0x22, 0x4d, 0x2a);
VOSTREL_WV2_IID(ICoreWebView2Settings3, 0xfdb5ab74, 0xaf33, 0x4854, 0x84, 0xf0, 0x0a, 0x63, 0x1d, 0xeb, 0x5e, 0xba);
VOSTREL_WV2_IID(ICoreWebView2Deferral, 0xc10e7f7b, 0xb585, 0x46f0, 0xa6, 0x23, 0x8b, 0xef, 0xbf, 0x3e, 0x4e, 0xe0);
VOSTREL_WV2_IID(ICoreWebView2WebResourceRequest, 0x97055cd4, 0x512c, 0x4264, 0x8b, 0x5f, 0xe3, 0xf4, 0x46, 0xce, 0xa6, 0xa5);
VOSTREL_WV2_IID(ICoreWebView2WebResourceResponse, 0xaafcc94f, 0xfa27, 0x48fd, 0x97, 0xdf, 0x83, 0x0e, 0xf7, 0x5a, 0xae, 0xc9);
VOSTREL_WV2_IID(ICoreWebView2WebResourceRequestedEventArgs, 0x453e667f, 0x12c7, 0x49d4, 0xbe, 0x6d, 0xdd, 0xbe, 0x79, 0x56, 0xf5, 0x7a);
VOSTREL_WV2_IID(ICoreWebView2WebMessageReceivedEventArgs, 0x0f99a40c, 0xe962, 0x4207, 0x9e, 0x92, 0xe3, 0xd5, 0x42, 0xef, 0xf8, 0x49);
VOSTREL_WV2_IID(ICoreWebView2WebMessageReceivedEventArgs2, 0x06fc7ab7, 0xc90c, 0x4297, 0x93, 0x89, 0x33, 0xca, 0x01, 0xcf, 0x6d, 0x5e);
VOSTREL_WV2_IID(ICoreWebView2ObjectCollectionView, 0x0f36fd87, 0x4f69, 0x4415, 0x98, 0xda, 0x88, 0x8f, 0x89, 0xfb, 0x9a, 0x33);
VOSTREL_WV2_IID(ICoreWebView2File, 0xf2c19559, 0x6bc1, 0x4583, 0xa7, 0x57, 0x90, 0x02, 0x1b, 0xe9, 0xaf, 0xec);
VOSTREL_WV2_IID(ICoreWebView2NewWindowRequestedEventArgs, 0x34acb11c, 0xfc37, 0x4418, 0x91, 0x32, 0xf9, 0xc2, 0x1d, 0x1e, 0xaf, 0xb9);
VOSTREL_WV2_IID(ICoreWebView2NavigationStartingEventArgs, 0x5b495469, 0xe119, 0x438a, 0x9b, 0x18, 0x76, 0x04, 0xf2, 0x5f, 0x2e, 0x49);
VOSTREL_WV2_IID(ICoreWebView2ScriptDialogOpeningEventArgs, 0x7390bb70, 0xabe0, 0x4843, 0x95, 0x29, 0xf1, 0x43, 0xb3, 0x1b, 0x03, 0xd6);
VOSTREL_WV2_IID(ICoreWebView2DownloadStartingEventArgs, 0xe99bbe21, 0x43e9, 0x4544, 0xa7, 0x32, 0x28, 0x27, 0x64, 0xea, 0xfa, 0x60);
VOSTREL_WV2_IID(ICoreWebView2DownloadOperation, 0x3d6b6cf2, 0xafe1, 0x44c7, 0xa9, 0x95, 0xc6, 0x51, 0x17, 0x71, 0x43, 0x36);
VOSTREL_WV2_IID(ICoreWebView2ProcessFailedEventArgs, 0x8155a9a4, 0x1474, 0x4a86, 0x8c, 0xae, 0x15, 0x1b, 0x0f, 0xa6, 0xb8, 0xca);
VOSTREL_WV2_IID(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, 0x4e8a3389, 0xc9d8, 0x4bd2, 0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d);
VOSTREL_WV2_IID(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, 0x6c4819f3, 0xc9b7, 0x4260, 0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c);
VOSTREL_WV2_IID(ICoreWebView2WebResourceRequestedEventHandler, 0xab00b74c, 0x15f1, 0x4646, 0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71);
VOSTREL_WV2_IID(ICoreWebView2WebMessageReceivedEventHandler, 0x57213f19, 0x00e6, 0x49fa, 0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2);
VOSTREL_WV2_IID(ICoreWebView2NewWindowRequestedEventHandler, 0xd4c185fe, 0xc81c, 0x4989, 0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51);
VOSTREL_WV2_IID(ICoreWebView2NavigationStartingEventHandler, 0x9adbe429, 0xf36d, 0x432b, 0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3);
VOSTREL_WV2_IID(ICoreWebView2ScriptDialogOpeningEventHandler, 0xef381bf9, 0xafa8, 0x4e37, 0x91, 0xc4, 0x8a, 0xc4, 0x85, 0x24, 0xbd, 0xfb);
VOSTREL_WV2_IID(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, 0xb99369f3, 0x9b11, 0x47b5, 0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17);
VOSTREL_WV2_IID(ICoreWebView2CallDevToolsProtocolMethodCompletedHandler, 0x5c4889f0, 0x5ef6, 0x4c5a, 0x95, 0x2c, 0xd8, 0xf1, 0xb9, 0x2d, 0x05, 0x74);
VOSTREL_WV2_IID(ICoreWebView2DownloadStartingEventHandler, 0xefedc989, 0xc396, 0x41ca, 0x83, 0xf7, 0x07, 0xf8, 0x45, 0xa5, 0x57, 0x24);
VOSTREL_WV2_IID(ICoreWebView2StateChangedEventHandler, 0x81336594, 0x7ede, 0x4ba9, 0xbf, 0x71, 0xac, 0xf0, 0xa9, 0x5b, 0x58, 0xdd);
VOSTREL_WV2_IID(ICoreWebView2ProcessFailedEventHandler, 0x79e0aea4, 0x990b, 0x42d9, 0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1);

// Handlers: the program implements these (com_handler.h), one method each.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  // The errorCode has to be checked before result is touched, since a failed creation has no
  // environment to give. As with any COM in-parameter, the reference belongs to the caller:
  // keeping the pointer after Invoke returns takes an AddRef.
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Environment* result) = 0;
};
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  // Same contract as the environment's callback. Work on the page's settings and events starts
  // from here, because get_CoreWebView2 is a method of the controller.
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Controller* result) = 0;
};
struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
  // The args type below declares no deferral, so put_Response has to be called before Invoke
  // returns.
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};
struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};
struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};
struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
  // One handler type serves both add_NavigationStarting and add_FrameNavigationStarting, and its
  // args as declared do not tell a frame from the top page. Where the two need different
  // treatment, register separate handler objects.
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) = 0;
};
struct ICoreWebView2ScriptDialogOpeningEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2ScriptDialogOpeningEventArgs* args) = 0;
};
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR result) = 0;
};
struct ICoreWebView2CallDevToolsProtocolMethodCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR result) = 0;
};
struct ICoreWebView2DownloadStartingEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2DownloadStartingEventArgs* args) = 0;
};
struct ICoreWebView2StateChangedEventHandler : IUnknown {
  // The sender is the download, not the web view, and args carries no details. State, interrupt
  // reason and file path are all read from the sender.
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2DownloadOperation* sender, IUnknown* args) = 0;
};
struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args) = 0;
};

struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* processFailedKind) = 0;
};

struct ICoreWebView2Deferral : IUnknown {
  // An event whose deferral was taken stays open until this call, so each path, failures included,
  // has to reach it. A forgotten Complete leaves a script dialog's page waiting.
  virtual HRESULT STDMETHODCALLTYPE Complete() = 0;
};

struct ICoreWebView2Environment : IUnknown {
  // Creation is asynchronous: the returned HRESULT tells whether it was started, and the
  // controller or a later error comes to the handler. The window must still exist by then.
  virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
  // The environment is the one source of response objects here, so a resource handler needs it at
  // hand. The new response comes back with a reference that the caller releases.
  virtual HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase,
                                                              LPCWSTR headers,
                                                              ICoreWebView2WebResourceResponse** response) = 0;
};

// The table is complete up to get_CoreWebView2 because ICoreWebView2Controller2 continues it.
// IUnknown takes slots 0 to 2 and the 23 methods here take slots 3 to 25.
struct ICoreWebView2Controller : IUnknown {
  VOSTREL_WV2_UNUSED(get_IsVisible)
  virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) = 0;
  // The bounds are relative to the parent window's client area. The web view does not follow its
  // parent's size by itself, so put_Bounds has to be called again after a resize.
  VOSTREL_WV2_UNUSED(get_Bounds)
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
  VOSTREL_WV2_UNUSED(get_ZoomFactor)
  VOSTREL_WV2_UNUSED(put_ZoomFactor)
  VOSTREL_WV2_UNUSED(add_ZoomFactorChanged)
  VOSTREL_WV2_UNUSED(remove_ZoomFactorChanged)
  VOSTREL_WV2_UNUSED(SetBoundsAndZoomFactor)
  virtual HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;
  VOSTREL_WV2_UNUSED(add_MoveFocusRequested)
  VOSTREL_WV2_UNUSED(remove_MoveFocusRequested)
  VOSTREL_WV2_UNUSED(add_GotFocus)
  VOSTREL_WV2_UNUSED(remove_GotFocus)
  VOSTREL_WV2_UNUSED(add_LostFocus)
  VOSTREL_WV2_UNUSED(remove_LostFocus)
  VOSTREL_WV2_UNUSED(add_AcceleratorKeyPressed)
  VOSTREL_WV2_UNUSED(remove_AcceleratorKeyPressed)
  VOSTREL_WV2_UNUSED(get_ParentWindow)
  VOSTREL_WV2_UNUSED(put_ParentWindow)
  virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
  // Shuts the web view down explicitly; calls on the controller or its web view after that are
  // expected to fail, so other work with them comes first.
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** coreWebView2) = 0;
};

struct ICoreWebView2Controller2 : ICoreWebView2Controller {
  // These two take slots 26 and 27, straight after the base. Dropping one placeholder from the
  // base would make put_DefaultBackgroundColor land on the getter's slot, with no error from the
  // compiler.
  VOSTREL_WV2_UNUSED(get_DefaultBackgroundColor)
  virtual HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR backgroundColor) = 0;
};

// Changed settings apply from the next navigation on, so they are to be put in place before the
// first Navigate.
struct ICoreWebView2Settings : IUnknown {
  VOSTREL_WV2_UNUSED(get_IsScriptEnabled)
  VOSTREL_WV2_UNUSED(put_IsScriptEnabled)
  VOSTREL_WV2_UNUSED(get_IsWebMessageEnabled)
  VOSTREL_WV2_UNUSED(put_IsWebMessageEnabled)
  VOSTREL_WV2_UNUSED(get_AreDefaultScriptDialogsEnabled)
  virtual HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL areDefaultScriptDialogsEnabled) = 0;
  VOSTREL_WV2_UNUSED(get_IsStatusBarEnabled)
  virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL isStatusBarEnabled) = 0;
  VOSTREL_WV2_UNUSED(get_AreDevToolsEnabled)
  VOSTREL_WV2_UNUSED(put_AreDevToolsEnabled)
  VOSTREL_WV2_UNUSED(get_AreDefaultContextMenusEnabled)
  virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL enabled) = 0;
  VOSTREL_WV2_UNUSED(get_AreHostObjectsAllowed)
  VOSTREL_WV2_UNUSED(put_AreHostObjectsAllowed)
  VOSTREL_WV2_UNUSED(get_IsZoomControlEnabled)
  VOSTREL_WV2_UNUSED(put_IsZoomControlEnabled)
  VOSTREL_WV2_UNUSED(get_IsBuiltInErrorPageEnabled)
  VOSTREL_WV2_UNUSED(put_IsBuiltInErrorPageEnabled)
};

// Nothing in this interface is called, yet it has to stay. Its two slots, 21 and 22, put the
// accelerator-key setter of ICoreWebView2Settings3 at 24; without them that call would reach slot
// 22, put_UserAgent, with a BOOL where a string pointer is expected.
struct ICoreWebView2Settings2 : ICoreWebView2Settings {
  VOSTREL_WV2_UNUSED(get_UserAgent)
  VOSTREL_WV2_UNUSED(put_UserAgent)
};

struct ICoreWebView2Settings3 : ICoreWebView2Settings2 {
  VOSTREL_WV2_UNUSED(get_AreBrowserAcceleratorKeysEnabled)
  virtual HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL value) = 0;
};

struct ICoreWebView2WebResourceRequest : IUnknown {
  // Like the other LPWSTR* results, the string is allocated with CoTaskMemAlloc and becomes the
  // caller's to free, which takeCoTaskString in utf.h does while converting it.
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
};

// Used as a handle: it is made by CreateWebResourceResponse and handed to put_Response. The table
// may stop early because no interface here derives from it and no later slot is called.
struct ICoreWebView2WebResourceResponse : IUnknown {
  VOSTREL_WV2_UNUSED(get_Content)
};

struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;
  VOSTREL_WV2_UNUSED(get_Response)
  virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  // The address of the document that posted the message, which lets a handler decide whether to
  // listen before it parses anything.
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
  // Works for any message, and a string comes out still quoted: a page that posts hi yields "hi"
  // with its quotes here, and plain hi from TryGetWebMessageAsString.
  virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* webMessageAsJson) = 0;
  // Fails when the page posted something other than a string, so the HRESULT decides whether there
  // is text to read.
  virtual HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* webMessageAsString) = 0;
};

// The objects a page posts beside its message
// (chrome.webview.postMessageWithAdditionalObjects); newer than the first
// release, asked of the runtime. An entry is a File, or null.
struct ICoreWebView2ObjectCollectionView : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Count(UINT32* value) = 0;
  // Indexes run from 0 to the count less one. An entry has to be checked for null before
  // QueryInterface asks it for ICoreWebView2File, and the reference received is the caller's to
  // release.
  virtual HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT32 index, IUnknown** value) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs2 : ICoreWebView2WebMessageReceivedEventArgs {
  virtual HRESULT STDMETHODCALLTYPE get_AdditionalObjects(ICoreWebView2ObjectCollectionView** value) = 0;
};

// A page's File object, where the system has it.
struct ICoreWebView2File : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Path(LPWSTR* value) = 0;
};

struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  // The placeholders keep put_Handled at slot 6. Setting it to TRUE without supplying a window
  // stops the runtime from opening a popup of its own.
  VOSTREL_WV2_UNUSED(put_NewWindow)
  VOSTREL_WV2_UNUSED(get_NewWindow)
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
};

struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  // Four placeholders put put_Cancel at slot 8. The navigation goes ahead unless it is called with
  // TRUE during the event.
  VOSTREL_WV2_UNUSED(get_IsUserInitiated)
  VOSTREL_WV2_UNUSED(get_IsRedirected)
  VOSTREL_WV2_UNUSED(get_RequestHeaders)
  VOSTREL_WV2_UNUSED(get_Cancel)
  virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
};

// The runtime raises this event once put_AreDefaultScriptDialogsEnabled(FALSE) has turned its own
// dialogs off.
struct ICoreWebView2ScriptDialogOpeningEventArgs : IUnknown {
  VOSTREL_WV2_UNUSED(get_Uri)
  virtual HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_SCRIPT_DIALOG_KIND* kind) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Message(LPWSTR* message) = 0;
  // Not calling this is how a dialog is cancelled: confirm then gives the page false and prompt
  // gives it null. There is no separate method to refuse.
  virtual HRESULT STDMETHODCALLTYPE Accept() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DefaultText(LPWSTR* defaultText) = 0;
  // The text set below reaches the page for a prompt that is also accepted; without Accept it has
  // no effect.
  VOSTREL_WV2_UNUSED(get_ResultText)
  virtual HRESULT STDMETHODCALLTYPE put_ResultText(LPCWSTR resultText) = 0;
  // To be taken while Invoke is running. It lets the handler return first and show its dialog
  // later, with the answer set before Complete.
  virtual HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) = 0;
};

struct ICoreWebView2DownloadOperation : IUnknown {
  VOSTREL_WV2_UNUSED(add_BytesReceivedChanged)
  VOSTREL_WV2_UNUSED(remove_BytesReceivedChanged)
  VOSTREL_WV2_UNUSED(add_EstimatedEndTimeChanged)
  VOSTREL_WV2_UNUSED(remove_EstimatedEndTimeChanged)
  virtual HRESULT STDMETHODCALLTYPE add_StateChanged(ICoreWebView2StateChangedEventHandler* eventHandler,
                                                     EventRegistrationToken* token) = 0;
  VOSTREL_WV2_UNUSED(remove_StateChanged)
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  VOSTREL_WV2_UNUSED(get_ContentDisposition)
  VOSTREL_WV2_UNUSED(get_MimeType)
  VOSTREL_WV2_UNUSED(get_TotalBytesToReceive)
  VOSTREL_WV2_UNUSED(get_BytesReceived)
  VOSTREL_WV2_UNUSED(get_EstimatedEndTime)
  virtual HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* resultFilePath) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_DOWNLOAD_STATE* downloadState) = 0;
  // Meaningful once get_State reports INTERRUPTED; otherwise it is NONE.
  virtual HRESULT STDMETHODCALLTYPE get_InterruptReason(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON* interruptReason) = 0;
  // A cancelled download ends as INTERRUPTED with USER_CANCELED, so code that reports failures
  // should tell this reason apart from the others.
  virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
};

struct ICoreWebView2DownloadStartingEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_DownloadOperation(ICoreWebView2DownloadOperation** downloadOperation) = 0;
  // Cancelling here stops the download before it is under way, while Cancel on the operation also
  // works later.
  VOSTREL_WV2_UNUSED(get_Cancel)
  virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* resultFilePath) = 0;
  // Takes a full path and counts while the event is open, that is, until Invoke returns or, if a
  // deferral was taken, until Complete.
  virtual HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR resultFilePath) = 0;
  // Handled set to TRUE hides the runtime's own download display; the download itself still runs,
  // unlike with put_Cancel.
  VOSTREL_WV2_UNUSED(get_Handled)
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) = 0;
};

struct ICoreWebView2 : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
  VOSTREL_WV2_UNUSED(get_Source)
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
  VOSTREL_WV2_UNUSED(NavigateToString)
  virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* eventHandler,
                                                           EventRegistrationToken* token) = 0;
  VOSTREL_WV2_UNUSED(remove_NavigationStarting)
  VOSTREL_WV2_UNUSED(add_ContentLoading)
  VOSTREL_WV2_UNUSED(remove_ContentLoading)
  VOSTREL_WV2_UNUSED(add_SourceChanged)
  VOSTREL_WV2_UNUSED(remove_SourceChanged)
  VOSTREL_WV2_UNUSED(add_HistoryChanged)
  VOSTREL_WV2_UNUSED(remove_HistoryChanged)
  VOSTREL_WV2_UNUSED(add_NavigationCompleted)
  VOSTREL_WV2_UNUSED(remove_NavigationCompleted)
  virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
      ICoreWebView2NavigationStartingEventHandler* eventHandler, EventRegistrationToken* token) = 0;
  VOSTREL_WV2_UNUSED(remove_FrameNavigationStarting)
  VOSTREL_WV2_UNUSED(add_FrameNavigationCompleted)
  VOSTREL_WV2_UNUSED(remove_FrameNavigationCompleted)
  virtual HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(ICoreWebView2ScriptDialogOpeningEventHandler* eventHandler,
                                                            EventRegistrationToken* token) = 0;
  VOSTREL_WV2_UNUSED(remove_ScriptDialogOpening)
  VOSTREL_WV2_UNUSED(add_PermissionRequested)
  VOSTREL_WV2_UNUSED(remove_PermissionRequested)
  virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* eventHandler,
                                                      EventRegistrationToken* token) = 0;
  VOSTREL_WV2_UNUSED(remove_ProcessFailed)
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR javaScript, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
  VOSTREL_WV2_UNUSED(RemoveScriptToExecuteOnDocumentCreated)
  VOSTREL_WV2_UNUSED(ExecuteScript)
  VOSTREL_WV2_UNUSED(CapturePreview)
  VOSTREL_WV2_UNUSED(Reload)
  VOSTREL_WV2_UNUSED(PostWebMessageAsJson)
  virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR webMessageAsString) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;
  VOSTREL_WV2_UNUSED(remove_WebMessageReceived)
  virtual HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(
      LPCWSTR methodName, LPCWSTR parametersAsJson, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) = 0;
  VOSTREL_WV2_UNUSED(get_BrowserProcessId)
  VOSTREL_WV2_UNUSED(get_CanGoBack)
  VOSTREL_WV2_UNUSED(get_CanGoForward)
  VOSTREL_WV2_UNUSED(GoBack)
  VOSTREL_WV2_UNUSED(GoForward)
  VOSTREL_WV2_UNUSED(GetDevToolsProtocolEventReceiver)
  VOSTREL_WV2_UNUSED(Stop)
  virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* eventHandler,
                                                           EventRegistrationToken* token) = 0;
  VOSTREL_WV2_UNUSED(remove_NewWindowRequested)
  VOSTREL_WV2_UNUSED(add_DocumentTitleChanged)
  VOSTREL_WV2_UNUSED(remove_DocumentTitleChanged)
  VOSTREL_WV2_UNUSED(get_DocumentTitle)
  VOSTREL_WV2_UNUSED(AddHostObjectToScript)
  VOSTREL_WV2_UNUSED(RemoveHostObjectFromScript)
  VOSTREL_WV2_UNUSED(OpenDevToolsWindow)
  VOSTREL_WV2_UNUSED(add_ContainsFullScreenElementChanged)
  VOSTREL_WV2_UNUSED(remove_ContainsFullScreenElementChanged)
  VOSTREL_WV2_UNUSED(get_ContainsFullScreenElement)
  virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* eventHandler,
                                                             EventRegistrationToken* token) = 0;
  VOSTREL_WV2_UNUSED(remove_WebResourceRequested)
  virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(
      const LPCWSTR uri, const COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) = 0;
  VOSTREL_WV2_UNUSED(RemoveWebResourceRequestedFilter)
  VOSTREL_WV2_UNUSED(add_WindowCloseRequested)
  VOSTREL_WV2_UNUSED(remove_WindowCloseRequested)
};

struct ICoreWebView2_2 : ICoreWebView2 {
  VOSTREL_WV2_UNUSED(add_WebResourceResponseReceived)
  VOSTREL_WV2_UNUSED(remove_WebResourceResponseReceived)
  VOSTREL_WV2_UNUSED(NavigateWithWebResourceRequest)
  VOSTREL_WV2_UNUSED(add_DOMContentLoaded)
  VOSTREL_WV2_UNUSED(remove_DOMContentLoaded)
  VOSTREL_WV2_UNUSED(get_CookieManager)
  VOSTREL_WV2_UNUSED(get_Environment)
};

// Together with the seven slots of ICoreWebView2_2 (61 to 67), the five here (68 to 72) exist to
// place what ICoreWebView2_4 adds.
struct ICoreWebView2_3 : ICoreWebView2_2 {
  VOSTREL_WV2_UNUSED(TrySuspend)
  VOSTREL_WV2_UNUSED(Resume)
  VOSTREL_WV2_UNUSED(get_IsSuspended)
  VOSTREL_WV2_UNUSED(SetVirtualHostNameToFolderMapping)
  VOSTREL_WV2_UNUSED(ClearVirtualHostNameToFolderMapping)
};

struct ICoreWebView2_4 : ICoreWebView2_3 {
  // Slots 73 and 74, which put add_DownloadStarting at 75. A runtime too old for this interface
  // refuses it in QueryInterface, so the program has to cope without the download event there.
  VOSTREL_WV2_UNUSED(add_FrameCreated)
  VOSTREL_WV2_UNUSED(remove_FrameCreated)
  virtual HRESULT STDMETHODCALLTYPE add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* eventHandler,
                                                         EventRegistrationToken* token) = 0;
};
