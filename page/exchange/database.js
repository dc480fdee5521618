// ControlConfig's database: formulas written into data.db, devices and
// formulas read out of it.
export function initDatabase() {}
