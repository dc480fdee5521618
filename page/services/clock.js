// The system's clock as the core takes the local time: its fields and the
// offset east of UTC, in minutes.
export function localNow(d = new Date()) {
  return {
    year: d.getFullYear(), month: d.getMonth() + 1, day: d.getDate(),
    hour: d.getHours(), minute: d.getMinutes(), second: d.getSeconds(),
    offsetMinutes: -d.getTimezoneOffset(),
  };
}
