// A script of its own beside the page (a writer or a reader too large to
// carry in it), fetched and run only when first asked for. `load()`
// resolves to the global the script sets once `ready` holds of it; a failed
// load is tried again at the next call. `failure(why)` words the error for
// a script that could not be fetched ('unloaded') or set nothing usable
// ('missing').
export function onDemandScript(file, global, ready, failure) {
  let loading = null;
  const fetchScript = () => new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = new URL(file, document.baseURI).href;
    script.onload = () => {
      const loaded = window[global];
      if (ready(loaded)) resolve(loaded);
      else reject(new Error(failure('missing')));
    };
    script.onerror = () => reject(new Error(failure('unloaded')));
    document.head.append(script);
  });
  return () => {
    loading ??= fetchScript().catch((error) => {
      loading = null;
      throw error;
    });
    return loading;
  };
}
