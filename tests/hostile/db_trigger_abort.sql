-- One control whose formula table refuses every insert with a message in
-- markup.
insert into ControlInfo values (1, 'Прибор');
create trigger refuse before insert on LinkageFormulaListInfo
  begin select raise(abort, '<b>вставка запрещена</b>'); end;
