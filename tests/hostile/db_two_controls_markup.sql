-- Two controls named and identified with markup; formulas that are markup,
-- NULL, a blob and a number; devices whose codes and names are markup.
insert into ControlInfo values (1, '<img src=x onerror=window.pwned=4>'),
  ('<b>2</b>', '<script>window.pwned=5</script> &amp; &lt;');
insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values
  (1, '<img src=x onerror=window.pwned=6>=', 0), (1, null, 0), (1, x'3c623e', 0), (1, 42, 0),
  ('<b>2</b>', '01203001010100=01203002050100', 0);
insert into LoopInfo values (1, 1), (2, '<b>2</b>');
insert into LoopListInfo values (1, '<i>0120300101</i>', '<img src=x onerror=window.pwned=7>'),
  (2, '0120300505', '<script>window.pwned=8</script>');
