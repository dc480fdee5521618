// The {error} part of a failure message: the failure's kind, a colon, a
// blank and its message ("QuotaExceededError: …").
export function errorText(error) {
  if (error && typeof error === 'object' && 'message' in error) return `${error.name || 'Error'}: ${error.message}`;
  return `Error: ${String(error)}`;
}
