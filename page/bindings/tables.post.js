// The device type tables as plain values of the module, made once when the
// module has started (embind cannot make text constants before its own
// start-up has registered the text type).
addOnPostRun(function () {
  Module['TYPE_LABEL'] = Module['typeLabelTable']();
  Module['TYPE_COLOR'] = Module['typeColorTable']();
  Module['SENSOR_SET'] = Module['sensorSetTable']();
  Module['SOUNDER_SET'] = Module['sounderSetTable']();
});
