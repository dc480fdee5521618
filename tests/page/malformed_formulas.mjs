// Formula texts that are not well formed, as they come from outside (a
// ControlConfig database, a stored list edited by hand), and one that is.
// Every page test of how such text is shown or written runs over this one
// table: [what is wrong, text].
export const MALFORMED = [
  ['lower-case delay digit', '01203001010100=0120300305011e'],
  ['no "="', '01203001010100+01203003050100'],
  ['"=="', '01203001010100==01203003050100'],
  ['a short term', '012030010100=01203003050100'],
  ['" x "', '01203001010100 x 01203002020100=01203003050100'],
  // Read leniently this one switches the sounder on and off.
  ['spaces', '01203001010100=01203003050100 + 01203003050000'],
  ['a trailing operator', '01203001010100=01203003050100+'],
  ['an empty action side', '01203001010100='],
  ['an empty trigger side', '=01203003050100'],
];

export const MALFORMED_TEXTS = MALFORMED.map(([, text]) => text);

// Well formed, with the upper-case "X" the panel's files may hold.
export const WELL_FORMED_X = '01203001010100X01203002020100=0120300305011E';

export const MARK = 'неверная запись формулы';
