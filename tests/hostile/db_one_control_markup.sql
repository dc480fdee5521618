-- One control (taken without a question): markup in its identifier and
-- name, in a formula, in device codes and names; a name in windows-1251
-- bytes, a name that is a blob, formulas that are NULL and a blob (a number
-- would be stored as text: the column is declared text).
insert into ControlInfo values ('<b>id</b>', '<b>Прибор</b> &amp; <img src=x onerror=window.pwned=10>');
insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values
  ('<b>id</b>', '<img src=x onerror=window.pwned=11>=&amp;', 0), ('<b>id</b>', null, 0), ('<b>id</b>', x'3c693e', 0);
insert into LoopInfo values (1, '<b>id</b>');
insert into LoopListInfo values
  (1, '<i>0120300</i>1<u>07</u>', '<script>window.pwned=12</script> &amp;'),
  (1, '0120300801', cast(x'C4E0F2F7E8EA' as text)),
  (1, '0120300901', x'3c623e');
