// Small COM objects for WebView2's event and completion handlers: each wraps
// a function and answers for one interface. WebView2's handler interfaces
// all have one method, Invoke, whose parameters are taken from the interface
// itself.
#pragma once

#include <windows.h>
#include <unknwn.h>
#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <utility>

namespace vostrel {

template <typename Interface, typename Method = decltype(&Interface::Invoke)>
class Handler;

template <typename Interface, typename Owner, typename... Args>
class Handler<Interface, HRESULT (STDMETHODCALLTYPE Owner::*)(Args...)> final : public Interface {
 public:
  Handler(REFIID iid, std::function<HRESULT(Args...)> fn) : iid_(iid), fn_(std::move(fn)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return fn_(args...); }

 private:
  ~Handler() = default;
  const IID iid_;
  std::function<HRESULT(Args...)> fn_;
  std::atomic<ULONG> refs_{1};
};

// A handler for `Interface` (whose IID is `iid`) that calls `fn`.
template <typename Interface, typename Fn>
Microsoft::WRL::ComPtr<Interface> makeHandler(REFIID iid, Fn&& fn) {
  Microsoft::WRL::ComPtr<Interface> handler;
  handler.Attach(new Handler<Interface>(iid, std::forward<Fn>(fn)));
  return handler;
}

}  // namespace vostrel
