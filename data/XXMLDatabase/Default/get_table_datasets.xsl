<?xml version="1.0"?>
<!-- One group per Table in file order, groups joined by "|"; a group is
     every record's values, record after record, each record's values in
     ascending byte order of the field names, all joined by ";".
     The values are taken by the table's Structure, so a record that lacks
     an attribute gives an empty value in its place instead of shifting
     the others. A table without records gives an empty group; a group
     whose records would print as nothing (one record of one empty value,
     or one record of a table without fields) is written "%". -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:q="urn:quellmark:store-query" extension-element-prefixes="q">
<xsl:include href="escape.xsl"/>
<xsl:output method="text" encoding="ISO-8859-1"/>

<xsl:template match="/">
  <q:groups>
    <xsl:fallback>
      <xsl:for-each select="/Root/Database[1]/Table">
        <xsl:if test="position() &gt; 1"><xsl:text>|</xsl:text></xsl:if>
        <xsl:call-template name="table-values"/>
      </xsl:for-each>
    </xsl:fallback>
  </q:groups>
</xsl:template>

<xsl:template name="table-values">
  <!-- A field name listed twice counts once, as the reader keeps the first;
       a field without a name counts as the empty name. -->
  <xsl:variable name="fields"
      select="Structure[1]/Field[not(@Name = preceding-sibling::Field/@Name) and
              not((not(@Name) or @Name = '') and preceding-sibling::Field[not(@Name) or @Name = ''])]"/>
  <xsl:variable name="records" select="Record"/>
  <xsl:variable name="n" select="count($fields)"/>
  <xsl:choose>
    <xsl:when test="count($records) = 1 and ($n = 0 or
                    ($n = 1 and string($records/@*[name() = $fields/@Name]) = ''))">
      <xsl:text>%</xsl:text>
    </xsl:when>
    <xsl:when test="$n = 0">
      <xsl:for-each select="$records">
        <xsl:if test="position() &gt; 1"><xsl:text>;</xsl:text></xsl:if>
      </xsl:for-each>
    </xsl:when>
    <xsl:otherwise>
      <xsl:call-template name="values-by-structure">
        <xsl:with-param name="fields" select="$fields"/>
        <xsl:with-param name="records" select="$records"/>
      </xsl:call-template>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- Each record's value of each field, looked up by name, fields in byte
     order of their names; a missing attribute gives an empty value in its
     place. -->
<xsl:template name="values-by-structure">
  <xsl:param name="fields"/>
  <xsl:param name="records"/>
  <xsl:for-each select="$records">
    <xsl:variable name="record" select="."/>
    <xsl:if test="position() &gt; 1"><xsl:text>;</xsl:text></xsl:if>
    <xsl:for-each select="$fields">
      <xsl:sort select="@Name" data-type="text" order="ascending"/>
      <xsl:if test="position() &gt; 1"><xsl:text>;</xsl:text></xsl:if>
      <xsl:call-template name="emit">
        <xsl:with-param name="s" select="string($record/@*[name() = current()/@Name])"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:for-each>
</xsl:template>

</xsl:stylesheet>
